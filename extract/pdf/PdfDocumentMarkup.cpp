// What a document marks beside its pages' text: its outline, the tags of its pages, its form, its annotations and
// its links.
#include "extract/pdf/OutlineReader.h"
#include "extract/pdf/PageAnnotations.h"
#include "extract/pdf/PageLinks.h"
#include "extract/pdf/PageTagsReader.h"
#include "extract/pdf/PdfDocument.h"

DocumentOutline PdfDocument::outline() const
{
    return readDocumentOutline(m_pdf, m_document);
}

PageTags PdfDocument::currentPageTags()
{
    loadCurrentPage();
    PageTags tags = readPageTags(m_pdf, m_page, m_textPage);
    checkMapping();
    // The mark of a hyphen at a line's end stands for three units of the page's text, all of its element.
    const QString text = tags.isEmpty() ? QString() : storedPageText();
    if (text.contains(QChar(0xFFFE)) && text.size() == static_cast<int>(tags.elementOfCharacter.size())) {
        std::vector<int> expanded;
        expanded.reserve(tags.elementOfCharacter.size() + 2 * static_cast<size_t>(text.count(QChar(0xFFFE))));
        for (int i = 0; i < text.size(); ++i)
            expanded.insert(expanded.end(), text[i] == QChar(0xFFFE) ? 3 : 1, tags.elementOfCharacter[size_t(i)]);
        tags.elementOfCharacter = std::move(expanded);
    }
    return tags;
}

FPDF_FORMHANDLE PdfDocument::form()
{
    if (!m_formMade && m_document && m_pdf.getFormType(m_document) != FORMTYPE_NONE) {
        m_formInfo = FPDF_FORMFILLINFO{};
        m_formInfo.version = 1;
        m_form = m_pdf.initFormFillEnvironment(m_document, &m_formInfo);
    }
    m_formMade = true;
    return m_form;
}

bool PdfDocument::hasXfaFormOnly()
{
    return m_document && m_pdf.getFormType(m_document) == FORMTYPE_XFA_FULL;
}

std::vector<PageAnnotation> PdfDocument::currentPageAnnotations()
{
    // Most pages have no annotations at all, and then their text is not even asked for.
    loadCurrentPageAlone();
    if (m_pdf.pageGetAnnotCount(m_page) <= 0)
        return {};
    const FPDF_FORMHANDLE pageForm = form();
    if (pageForm && !m_formPageLoaded) {
        m_pdf.formOnAfterLoadPage(m_page, pageForm);
        m_formPageLoaded = true;
    }
    // Only a marked passage needs the page's text.
    return PageAnnotations::read(m_pdf, m_page, pageForm, [this] {
        loadCurrentPage();
        return m_textPage;
    });
}

std::vector<PageLink> PdfDocument::currentPageLinks()
{
    loadCurrentPageAlone();
    return PageLinks::read(m_pdf, m_document, m_page);
}

QString PdfDocument::currentPageTextIn(const PageBox& box)
{
    loadCurrentPage();
    return PageAnnotations::textIn(m_pdf, m_textPage, box);
}
