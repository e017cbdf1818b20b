#pragma once

#include "extract/analysis/PageAnnotation.h"
#include "extract/pdf/PdfiumLibrary.h"

#include <functional>
#include <vector>

// The annotations of a loaded page that its text would want, through the library's annotation calls: comments
// (sticky notes, free-text notes, the notes of shapes, stamps and ink), the passages highlights, underlines and
// strike-outs mark with their notes, and the filled-in values of form fields (with a form handle; without one,
// fields are left out). Links, pop-ups and media are not among them. In the order of the page's annotations.
namespace PageAnnotations {

// The page's text page, loaded when first asked for; it may be null.
using TextPageSource = std::function<FPDF_TEXTPAGE()>;

std::vector<PageAnnotation> read(const PdfiumLibrary::Functions& pdf, FPDF_PAGE page, FPDF_FORMHANDLE form,
                                 const TextPageSource& textPage);

// The text page's characters whose middle lies in the box, in the page's order; empty without a text page.
QString textIn(const PdfiumLibrary::Functions& pdf, FPDF_TEXTPAGE textPage, const PageBox& box);

} // namespace PageAnnotations
