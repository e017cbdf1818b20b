#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// An element of a page's structure tree (its tags), as the document's author's program tagged the page.
struct TagElement
{
    // The element's type, mapped through the document's role map: H, H1 to H6, Title, P, L, LI, Lbl, LBody, Table,
    // THead, TBody, TR, TH, TD, Code, Link, Figure, Span, NonStruct, Document, Sect, Div, or a custom type the map
    // leaves as it is.
    QString type;
    // The types of the element's ancestors, from the top of the tree down to its parent.
    QStringList ancestorTypes;
    // The parent's index in PageTags::elements, -1 at the top; the index is the element's identity, so that the
    // cells of one row (TD and TH under one TR) and the rows of one table can be told apart.
    int parent = -1;
    // The text that stands for the element (a figure's description) and the text that replaces its characters;
    // empty where it has none.
    QString altText;
    QString actualText;
};

// The tags of one page: which element each character of the page's text is drawn in.
struct PageTags
{
    // The elements of the page's tree that hold characters of the page, with their ancestors.
    std::vector<TagElement> elements;
    // For each character (UTF-16 unit) of the page's text, by its index, the index of its element in `elements`, or -1
    // for a character outside every element (an artifact such as a page number, untagged text). A space or line
    // break the text adds between two characters of one element belongs to that element. Empty for a page without
    // tags.
    std::vector<int> elementOfCharacter;

    bool isEmpty() const { return elementOfCharacter.empty(); }
    // The element of a character, or null.
    const TagElement* elementAt(int index) const
    {
        if (index < 0 || index >= static_cast<int>(elementOfCharacter.size()) || elementOfCharacter[index] < 0)
            return nullptr;
        return &elements[static_cast<size_t>(elementOfCharacter[index])];
    }
};
