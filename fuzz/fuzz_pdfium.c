/* The stand-in PDF library through the calls the PDFium engine makes: the file from memory, then every
   page's text. */
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

void FPDF_InitLibrary(void);
void *FPDF_LoadMemDocument64(const void *data, size_t size, const char *password);
void FPDF_CloseDocument(void *document);
unsigned long FPDF_GetLastError(void);
int FPDF_GetPageCount(void *document);
void *FPDF_LoadPage(void *document, int index);
void FPDF_ClosePage(void *page);
void *FPDFText_LoadPage(void *page);
void FPDFText_ClosePage(void *textPage);
int FPDFText_CountChars(void *textPage);
int FPDFText_GetText(void *textPage, int start, int count, unsigned short *result);

int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int initialised;
    if (!initialised) {
        FPDF_InitLibrary();
        initialised = 1;
    }
    void *document = FPDF_LoadMemDocument64(data, size, NULL);
    if (!document) {
        if (FPDF_GetLastError() == 0)
            abort();
        return 0;
    }
    const int pages = FPDF_GetPageCount(document);
    for (int i = 0; i < pages; ++i) {
        void *page = FPDF_LoadPage(document, i);
        if (!page)
            break; /* The engine stops at the first page that does not load. */
        void *textPage = FPDFText_LoadPage(page);
        const int count = textPage ? FPDFText_CountChars(textPage) : 0;
        if (count > 0) {
            unsigned short *buffer = malloc(((size_t)count + 1) * sizeof *buffer);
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
