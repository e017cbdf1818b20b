/*
 * Turns a page's annotations into the entries its text keeps, with one Reader call for each
 * annotation in page order. The reader sorts each annotation by subtype. Comments keep their note
 * and author, markup also keeps the page text under each marked quad, and form fields keep their
 * value only when a form handle is there. Strings come from the library through wideString, which
 * asks for the size first and then for the bytes.
 */
#include "extract/pdf/PageAnnotations.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace PageAnnotations {

QString textIn(const PdfiumLibrary::Functions& pdf, FPDF_TEXTPAGE textPage, const PageBox& box)
{
    if (!textPage)
        return QString();
    // The first call, with no buffer, only gives the length to allocate. The second fills the
    // buffer, and its count is clamped to the buffer's size, so a different answer cannot read
    // past it.
    const int units = pdf.textGetBoundedText(textPage, box.left, box.top, box.right, box.bottom, nullptr, 0);
    if (units <= 0)
        return QString();
    std::vector<unsigned short> buffer(size_t(units), 0);
    const int written =
        pdf.textGetBoundedText(textPage, box.left, box.top, box.right, box.bottom, buffer.data(), units);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer.data()), std::clamp(written, 0, units));
}

} // namespace PageAnnotations

namespace {

// A string longer than this many bytes is not read at all: no note or value a person wrote is near it, and the
// library hands out strings whole.
constexpr unsigned long kLongestStringBytes = 64ul * 1024 * 1024;

// A string the library writes as UTF-16LE with a NUL after it, given its size in bytes first.
template <typename Read> QString wideString(Read read)
{
    // Sizes count bytes and include the two-byte NUL, so 2 or less is an empty string or a
    // failure. For "Hi" the size is 6, the buffer is 4 units (one spare for an odd size) and the
    // string is 2 units long. A second read that gives another size returns nothing.
    const unsigned long size = read(nullptr, 0);
    if (size <= 2 || size > kLongestStringBytes)
        return QString();
    std::vector<FPDF_WCHAR> buffer(size / 2 + 1, 0);
    if (read(buffer.data(), size) != size)
        return QString();
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer.data()), qsizetype(size / 2 - 1));
}

// The corners are taken in any order, so a rotated or mirrored quad still gives its enclosing box
// as left, bottom, right, top.
PageBox boxOfQuad(const FS_QUADPOINTSF& q)
{
    return {std::min({q.x1, q.x2, q.x3, q.x4}), std::min({q.y1, q.y2, q.y3, q.y4}), std::max({q.x1, q.x2, q.x3, q.x4}),
            std::max({q.y1, q.y2, q.y3, q.y4})};
}

PageBox unite(const PageBox& a, const PageBox& b)
{
    return {std::min(a.left, b.left), std::min(a.bottom, b.bottom), std::max(a.right, b.right), std::max(a.top, b.top)};
}

class Reader
{
public:
    Reader(const PdfiumLibrary::Functions& pdf, const PageAnnotations::TextPageSource& textPage, FPDF_FORMHANDLE form)
        : m_pdf(pdf)
        , m_textPage(textPage)
        , m_form(form)
    {
    }

    // The annotation as its page's text would want it; none for one that adds nothing.
    bool read(FPDF_ANNOTATION annot, PageAnnotation& annotation)
    {
        // Links and their kin are most of the annotations of most files, and cost nothing more than this.
        const FPDF_ANNOTATION_SUBTYPE subtype = m_pdf.annotGetSubtype(annot);
        if (subtype == FPDF_ANNOT_LINK || subtype == FPDF_ANNOT_POPUP || subtype == FPDF_ANNOT_UNKNOWN)
            return false;
        // The annotation's rectangle is kept first; markup later replaces it with the box of its
        // quads.
        FS_RECTF rect{};
        if (m_pdf.annotGetRect(annot, &rect))
            annotation.box = {rect.left, rect.bottom, rect.right, rect.top};
        switch (subtype) {
        case FPDF_ANNOT_WIDGET:
            // Fields need a form handle; without one they are dropped.
            return m_form && readField(annot, annotation);
        case FPDF_ANNOT_HIGHLIGHT:
            return readMarkup(annot, PageAnnotation::Kind::Highlight, annotation);
        case FPDF_ANNOT_UNDERLINE:
        case FPDF_ANNOT_SQUIGGLY:
            return readMarkup(annot, PageAnnotation::Kind::Underline, annotation);
        case FPDF_ANNOT_STRIKEOUT:
            return readMarkup(annot, PageAnnotation::Kind::StrikeOut, annotation);
        case FPDF_ANNOT_FREETEXT:
            // A free-text note is drawn on the page, so its contents serve as the drawn text as
            // well as the note.
            annotation.drawnText = stringValue(annot, "Contents");
            return readComment(annot, annotation);
        case FPDF_ANNOT_TEXT:
        case FPDF_ANNOT_LINE:
        case FPDF_ANNOT_SQUARE:
        case FPDF_ANNOT_CIRCLE:
        case FPDF_ANNOT_POLYGON:
        case FPDF_ANNOT_POLYLINE:
        case FPDF_ANNOT_STAMP:
        case FPDF_ANNOT_CARET:
        case FPDF_ANNOT_INK:
        case FPDF_ANNOT_FILEATTACHMENT:
            return readComment(annot, annotation);
        default:
            return false;
        }
    }

private:
    QString stringValue(FPDF_ANNOTATION annot, FPDF_BYTESTRING key)
    {
        return wideString([&](FPDF_WCHAR* buffer, unsigned long size) {
            return m_pdf.annotGetStringValue(annot, key, buffer, size);
        });
    }

    bool readComment(FPDF_ANNOTATION annot, PageAnnotation& annotation)
    {
        annotation.kind = PageAnnotation::Kind::Comment;
        annotation.text = stringValue(annot, "Contents");
        annotation.author = stringValue(annot, "T");
        // A comment with nothing but white space in it adds nothing and is dropped.
        return !annotation.text.trimmed().isEmpty();
    }

    bool readMarkup(FPDF_ANNOTATION annot, PageAnnotation::Kind kind, PageAnnotation& annotation)
    {
        annotation.kind = kind;
        annotation.text = stringValue(annot, "Contents");
        annotation.author = stringValue(annot, "T");
        QStringList passage;
        const size_t quads = m_pdf.annotCountAttachmentPoints(annot);
        for (size_t i = 0; i < quads; ++i) {
            FS_QUADPOINTSF quad{};
            if (!m_pdf.annotGetAttachmentPoints(annot, i, &quad))
                continue;
            const PageBox box = boxOfQuad(quad);
            // A quad at index zero replaces the annotation's rectangle, and each later quad widens
            // the box. A quad the library cannot give is skipped.
            annotation.box = i == 0 ? box : unite(annotation.box, box);
            passage.append(boundedText(box));
        }
        // The passages under the quads are joined with spaces and runs of white space are
        // collapsed. The mark is kept when it covers text or has a note.
        annotation.passage = passage.join(QLatin1Char(' ')).simplified();
        return !annotation.passage.isEmpty() || !annotation.text.trimmed().isEmpty();
    }

    // Asks the source for the text page each time, so the text page is loaded only when a mark
    // first needs page text.
    QString boundedText(const PageBox& box) { return PageAnnotations::textIn(m_pdf, m_textPage(), box); }

    QString fieldString(FPDF_ANNOTATION annot,
                        unsigned long (*read)(FPDF_FORMHANDLE, FPDF_ANNOTATION, FPDF_WCHAR*, unsigned long))
    {
        // read is one of the library's form-field getters, called with this reader's form handle.
        return wideString([&](FPDF_WCHAR* buffer, unsigned long size) { return read(m_form, annot, buffer, size); });
    }

    // The items chosen in a list; its value where no item is marked chosen.
    QString chosenItems(FPDF_ANNOTATION annot)
    {
        QStringList chosen;
        for (int i = 0, n = m_pdf.annotGetOptionCount(m_form, annot); i < n; ++i) {
            if (!m_pdf.annotIsOptionSelected(m_form, annot, i))
                continue;
            chosen.append(wideString([&](FPDF_WCHAR* buffer, unsigned long size) {
                return m_pdf.annotGetOptionLabel(m_form, annot, i, buffer, size);
            }));
        }
        // Items with no label are dropped; chosen items Red and Blue give "Red, Blue".
        chosen.removeAll(QString());
        return chosen.isEmpty() ? fieldString(annot, m_pdf.annotGetFormFieldValue) : chosen.join(QStringLiteral(", "));
    }

    bool readField(FPDF_ANNOTATION annot, PageAnnotation& annotation)
    {
        annotation.kind = PageAnnotation::Kind::FieldValue;
        switch (m_pdf.annotGetFormFieldType(m_form, annot)) {
        case FPDF_FORMFIELD_TEXTFIELD:
        case FPDF_FORMFIELD_COMBOBOX:
            annotation.text = fieldString(annot, m_pdf.annotGetFormFieldValue);
            annotation.drawnText = annotation.text;
            break;
        case FPDF_FORMFIELD_LISTBOX:
            annotation.text = chosenItems(annot);
            annotation.drawnText = annotation.text;
            break;
        case FPDF_FORMFIELD_CHECKBOX:
        case FPDF_FORMFIELD_RADIOBUTTON:
            // An unchecked box or button gives nothing. A checked one gives its export value and
            // no drawn text.
            if (!m_pdf.annotIsChecked(m_form, annot))
                return false;
            annotation.text = fieldString(annot, m_pdf.annotGetFormFieldExportValue);
            annotation.isButton = true;
            break;
        default:
            // Any other field kind gives nothing.
            return false;
        }
        // A field whose value is empty or only white space is dropped.
        return !annotation.text.trimmed().isEmpty();
    }

    const PdfiumLibrary::Functions& m_pdf;
    const PageAnnotations::TextPageSource& m_textPage;
    FPDF_FORMHANDLE m_form;
};

} // namespace

namespace PageAnnotations {

std::vector<PageAnnotation> read(const PdfiumLibrary::Functions& pdf, FPDF_PAGE page, FPDF_FORMHANDLE form,
                                 const TextPageSource& textPage)
{
    std::vector<PageAnnotation> annotations;
    Reader reader(pdf, textPage, form);
    for (int i = 0, n = pdf.pageGetAnnotCount(page); i < n; ++i) {
        const FPDF_ANNOTATION annot = pdf.pageGetAnnot(page, i);
        // An annotation the library cannot open is skipped, and the rest of the page is still
        // read.
        if (!annot)
            continue;
        PageAnnotation annotation;
        if (reader.read(annot, annotation))
            annotations.push_back(std::move(annotation));
        // Each opened annotation is closed after reading, whether it was kept or not.
        pdf.pageCloseAnnot(annot);
    }
    return annotations;
}

} // namespace PageAnnotations
