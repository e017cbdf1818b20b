#pragma once

#include <QString>

#include <cstddef>

// The PDFium library, loaded at run time. The functions are declared here from PDFium's public API; only
// this class and the document class know them.
class PdfiumLibrary
{
public:
    using Document = void*;
    using Page = void*;
    using TextPage = void*;

    struct Functions
    {
        void (*FPDF_InitLibrary)();
        void (*FPDF_DestroyLibrary)();
        Document (*FPDF_LoadMemDocument64)(const void* data, size_t size, const char* password);
        void (*FPDF_CloseDocument)(Document document);
        unsigned long (*FPDF_GetLastError)();
        int (*FPDF_GetPageCount)(Document document);
        Page (*FPDF_LoadPage)(Document document, int index);
        void (*FPDF_ClosePage)(Page page);
        TextPage (*FPDFText_LoadPage)(Page page);
        void (*FPDFText_ClosePage)(TextPage textPage);
        int (*FPDFText_CountChars)(TextPage textPage);
        // Writes `count` characters from `start` and a NUL; returns the UTF-16 units written, NUL included.
        int (*FPDFText_GetText)(TextPage textPage, int start, int count, unsigned short* result);
        // Optional.
        void (*FPDF_InitEmbeddedLibraries)(const char* folder);
        int (*FSDK_SetUnSpObjProcessHandler)(void* info);
    };

    // The library of the process, loaded and initialised on first use: the file `libraryPath` (the program
    // folder's copy) when it exists, otherwise the system's search for its file name. Throws OsError when the
    // library cannot be loaded and Exception when it lacks a function; a later call tries again.
    static const Functions& load(const QString& libraryPath);

private:
    PdfiumLibrary() = default;
};
