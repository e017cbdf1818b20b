#pragma once

#include <QString>

#include <vector>

// Words set alike within a block: plain, bold, italic, monospaced, or the words of a link.
struct TextSpan
{
    QString text;
    bool bold = false;
    bool italic = false;
    bool code = false;
    // Where the words link to; empty for none.
    QString link;

    bool setAlike(const TextSpan& other) const
    {
        return bold == other.bold && italic == other.italic && code == other.code && link == other.link;
    }
};

// A part of a document's structure, in reading order.
struct StructureBlock
{
    enum class Kind
    {
        Heading,
        Paragraph,
        ListItem,
        Code,
        Table
    };
    Kind kind = Kind::Paragraph;
    // A heading's level, from 1; a list item's nesting, from 0.
    int level = 0;
    // A list item with a number or letter rather than a bullet.
    bool ordered = false;
    // An ordered item's number as the document gives it (a letter's place in the alphabet).
    int number = 0;
    // The words of a heading, a paragraph or a list item.
    std::vector<TextSpan> spans;
    // A code block's lines, joined by LF.
    QString code;
    // A table's rows of cell texts, its header rows first.
    std::vector<std::vector<QString>> rows;
    int headerRows = 1;

    // The words without their styles.
    QString plainText() const
    {
        QString text;
        for (const TextSpan& span : spans)
            text += span.text;
        return text;
    }
};

using StructureBlocks = std::vector<StructureBlock>;
