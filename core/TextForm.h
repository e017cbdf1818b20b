#pragma once

#include <QLatin1String>

// The form of a converted file's text: plain lines, or Markdown that keeps the document's headings, lists, tables,
// emphasis and links. Only settings.ini and the command line know them by name.
enum class TextForm
{
    Plain,
    Markdown
};

// The extension of a text file of the form.
inline QLatin1String textFileExtension(TextForm form)
{
    return form == TextForm::Markdown ? QLatin1String(".md") : QLatin1String(".txt");
}
