/* The stand-in PDF library through the calls the PDFium engine makes: the file from memory, then every
   page's text. */
#include "pdfium/fpdf_api.h"

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int initialised;
    if (!initialised) {
        FPDF_InitLibrary();
        initialised = 1;
    }
    FPDF_DOCUMENT document = FPDF_LoadMemDocument64(data, size, NULL);
    if (!document) {
        if (FPDF_GetLastError() == FPDF_ERR_SUCCESS)
            abort();
        return 0;
    }
    const int pages = FPDF_GetPageCount(document);
    for (int i = 0; i < pages; ++i) {
        FPDF_PAGE page = FPDF_LoadPage(document, i);
        if (!page)
            break; /* The engine stops at the first page that does not load. */
        FPDF_TEXTPAGE textPage = FPDFText_LoadPage(page);
        const int count = textPage ? FPDFText_CountChars(textPage) : 0;
        if (count > 0) {
            unsigned short* buffer = malloc(((size_t)count + 1) * sizeof *buffer);
            if (buffer) {
                const int written = FPDFText_GetText(textPage, 0, count, buffer);
                if (written < 1 || written > count + 1)
                    abort();
                free(buffer);
            }
        }
        FPDFText_ClosePage(textPage);
        FPDF_ClosePage(page);
    }
    FPDF_CloseDocument(document);
    return 0;
}
