#pragma once

#include "extract/analysis/DocumentOutline.h"
#include "extract/pdf/PdfiumLibrary.h"

// The outline of an open document, read through the library's bookmark calls. An outline whose items lead back to
// items met before (a broken file) gives each item once; a library without the calls gives an empty outline.
DocumentOutline readDocumentOutline(const PdfiumLibrary::Functions& pdf, PdfiumLibrary::Document document);
