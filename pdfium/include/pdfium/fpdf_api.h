/* The part of PDFium's public C API that the program uses, declared with PDFium's own types and
   signatures. The program's engine takes its function types from here, the stand-in library is
   compiled against these declarations, and the tests call the library through them, so none of
   them can drift from the others. Only this folder is on the include path of the code that uses
   the API; the stand-in's sources beside it stay private to the library. */
#ifndef QUILLORY_PDFIUM_FPDF_API_H
#define QUILLORY_PDFIUM_FPDF_API_H

#include <stddef.h>

/* A function is exported only while the library itself is built; everywhere else the
   declarations are plain. */
#if defined(FPDF_IMPLEMENTATION)
#define FPDF_EXPORT __attribute__((visibility("default")))
#else
#define FPDF_EXPORT
#endif
/* PDFium's calling convention differs from the default only on 32-bit Windows. */
#define FPDF_CALLCONV

#ifdef __cplusplus
extern "C" {
#endif

/* Handles are pointers to incomplete structures, so that a page cannot be passed for a document. */
typedef struct fpdf_document_t__ *FPDF_DOCUMENT;
typedef struct fpdf_page_t__ *FPDF_PAGE;
typedef struct fpdf_textpage_t__ *FPDF_TEXTPAGE;

typedef int FPDF_BOOL;
typedef unsigned long FPDF_DWORD;
/* A string of bytes, NUL-terminated. */
typedef const char *FPDF_BYTESTRING;
/* UTF-16 code units in the machine's byte order. */
typedef unsigned short FPDF_WCHAR;
typedef const unsigned short *FPDF_WIDESTRING;

/* The codes FPDF_GetLastError gives. */
#define FPDF_ERR_SUCCESS 0
#define FPDF_ERR_UNKNOWN 1
#define FPDF_ERR_FILE 2
#define FPDF_ERR_FORMAT 3
#define FPDF_ERR_PASSWORD 4
#define FPDF_ERR_SECURITY 5
#define FPDF_ERR_PAGE 6

typedef enum { FPDF_RENDERERTYPE_AGG = 0, FPDF_RENDERERTYPE_SKIA = 1 } FPDF_RENDERER_TYPE;

typedef struct FPDF_LIBRARY_CONFIG_ {
    int version;
    const char **m_pUserFontPaths;
    void *m_pIsolate;
    unsigned int m_v8EmbedderSlot;
    void *m_pPlatform;
    FPDF_RENDERER_TYPE m_RendererType;
} FPDF_LIBRARY_CONFIG;

/* Told about every document feature the library does not support. */
typedef struct _UNSUPPORT_INFO {
    int version;
    void (*FSDK_UnSupport_Handler)(struct _UNSUPPORT_INFO *pThis, int nType);
} UNSUPPORT_INFO;

FPDF_EXPORT void FPDF_CALLCONV FPDF_InitLibrary(void);
FPDF_EXPORT void FPDF_CALLCONV FPDF_InitLibraryWithConfig(const FPDF_LIBRARY_CONFIG *config);
FPDF_EXPORT void FPDF_CALLCONV FPDF_DestroyLibrary(void);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FSDK_SetUnSpObjProcessHandler(UNSUPPORT_INFO *unsp_info);

/* Not in PDFium's own headers: builds of PDFium that carry a JavaScript engine export it so that
   the engine finds its data files, and need it before FPDF_InitLibrary. The stand-in has no such
   data and does not define it; the program calls it only where a library exports it. */
FPDF_EXPORT void FPDF_CALLCONV FPDF_InitEmbeddedLibraries(const char *resourcePath);

/* The buffer must stay unchanged until the document is closed: the library reads it in place. */
FPDF_EXPORT FPDF_DOCUMENT FPDF_CALLCONV FPDF_LoadMemDocument64(const void *data_buf, size_t size,
                                                               FPDF_BYTESTRING password);
FPDF_EXPORT void FPDF_CALLCONV FPDF_CloseDocument(FPDF_DOCUMENT document);
/* The reason the last load of this thread failed, one of FPDF_ERR_*. */
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDF_GetLastError(void);
FPDF_EXPORT int FPDF_CALLCONV FPDF_GetPageCount(FPDF_DOCUMENT document);
FPDF_EXPORT FPDF_PAGE FPDF_CALLCONV FPDF_LoadPage(FPDF_DOCUMENT document, int page_index);
FPDF_EXPORT void FPDF_CALLCONV FPDF_ClosePage(FPDF_PAGE page);

FPDF_EXPORT FPDF_TEXTPAGE FPDF_CALLCONV FPDFText_LoadPage(FPDF_PAGE page);
FPDF_EXPORT void FPDF_CALLCONV FPDFText_ClosePage(FPDF_TEXTPAGE text_page);
/* The number of UTF-16 code units of the page's text, or -1 for a null text page. */
FPDF_EXPORT int FPDF_CALLCONV FPDFText_CountChars(FPDF_TEXTPAGE text_page);
/* Writes at most `count` units from `start_index` and a NUL after them; returns the units written,
   the NUL included, or 0 when the arguments are refused. */
FPDF_EXPORT int FPDF_CALLCONV FPDFText_GetText(FPDF_TEXTPAGE text_page, int start_index, int count,
                                               unsigned short *result);

#ifdef __cplusplus
}
#endif

#endif
