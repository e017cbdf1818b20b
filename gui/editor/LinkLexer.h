#pragma once

#include <QPalette>
#include <QSet>
#include <QUrl>
#include <Qsci/qscilexercustom.h>

// Styles web and mail addresses as links. Scintilla asks it to style only the ranges it is about to show,
// so a text of any size loads at once and each screenful costs one scan of its own lines.
class LinkLexer : public QsciLexerCustom
{
    Q_OBJECT
public:
    enum Style
    {
        Default = 0,
        Link = 1,
        VisitedLink = 2,
        // pdftotext's form feed at the start of each page, drawn in the paper's colour: the editor's page marks
        // show the break.
        FormFeed = 3,
    };

    explicit LinkLexer(QObject* parent = nullptr);

    const char* language() const override { return "Text"; }
    QString description(int style) const override;
    void styleText(int start, int end) override;

    // The font of plain text; links take the same font, underlined.
    void setTextFont(const QFont& font);
    // The colours of text, paper and links from a palette. A link colour that would hardly stand out from
    // the paper (a light palette's blue on a dark one's paper) is lightened or darkened until it does.
    void setColours(const QPalette& palette);

    // Links opened during the run are drawn in the visited style until the program ends.
    void markVisited(const QUrl& url);
    bool isVisited(const QUrl& url) const { return m_visited.contains(url); }

private:
    // Styles `length` bytes of plain text from `from` of `bytes`, form feeds apart.
    void setPlainStyling(const QByteArray& bytes, long from, long length);

    QSet<QUrl> m_visited;
};
