#pragma once

#include "extract/structure/StructureBlock.h"

#include <QString>

// A document's structure as Markdown (CommonMark with GitHub's pipe tables): headings `#` to `######`, paragraphs
// on one line each, list items `- ` and `1. ` indented under the items that hold them, fenced code, tables with
// their header row; **bold**, *italic*, `code` and [linked](address) words. Blocks are parted by a blank line, and
// what Markdown would read as its own signs in plain words is escaped.
namespace MarkdownWriter {

QString write(const StructureBlocks& blocks);

// The words of a span escaped for Markdown.
QString escaped(const QString& words);

} // namespace MarkdownWriter
