#pragma once

// The engine that turns PDF files into text: the PDF library's text calls, or the Xpdf tool pdftotext. Only
// settings.ini and the command line know them by name.
enum class PdfEngine
{
    Xpdf,
    Pdfium
};
