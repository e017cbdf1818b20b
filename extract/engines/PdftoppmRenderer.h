#pragma once

#include "ocr/GrayImage.h"

#include <QString>

// Renders one page of a PDF file in gray with the Xpdf tool pdftoppm, for OCR. The tool is looked up in
// `toolFolder` first and then on PATH and gets its arguments one by one, never through a shell; it writes
// the picture to a file of the render's own in `dataFolder` ("temp-XXXXXX.pgm", for the user alone),
// which is removed however the render ends. A protected file's password goes to the tool as its owner and
// user password, as pdftotext gets it. Throws Exception naming the page when there is no picture.
GrayImage renderPageWithPdftoppm(const QString& toolFolder, const QString& dataFolder, const QString& pdfFile, int page,
                                 int resolution, const QString& password = QString());
