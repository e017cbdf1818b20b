#pragma once

#include "extract/analysis/PageTags.h"
#include "extract/pdf/PdfiumLibrary.h"

// The tags of a loaded page and its text page, read through the library's structure tree and marked-content calls:
// the tree's elements that own marked content of the page, and for each character the element whose marked content
// draws it. A page of an untagged document, or a library without the calls, gives empty tags. A tree whose
// elements lead back to themselves gives each element once.
PageTags readPageTags(const PdfiumLibrary::Functions& pdf, PdfiumLibrary::Page page, PdfiumLibrary::TextPage textPage);
