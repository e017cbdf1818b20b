#pragma once

#include "extract/analysis/PageLink.h"
#include "extract/pdf/PdfiumLibrary.h"

#include <vector>

// The links of a loaded page (extract/analysis/PageLink.h), in the order the page stores them: a web or mail
// link's address as the file gives it, a link to a page of the document as "#page=N". A link to another file, one
// that starts a program and one whose page the library cannot tell are left out.
namespace PageLinks {

std::vector<PageLink> read(const PdfiumLibrary::Functions& pdf, FPDF_DOCUMENT document, FPDF_PAGE page);

} // namespace PageLinks
