#pragma once

#include "core/TextFileFormat.h"

#include <QString>

// How the text of each PDF becomes a text file of its own: where it goes, what becomes of a file that is there
// already, and the file's form. The window's dialog keeps the user's last choices in the settings.
struct TextFileChoices
{
    enum class Place
    {
        BesideEachPdf,
        // Below one folder, with the PDF's path from its source kept.
        InFolder
    };

    enum class ExistingFile
    {
        Skip,
        Replace,
        // The new text gets the first free name of "report (2).txt", "report (3).txt" and so on.
        KeepBoth
    };

    Place place = Place::BesideEachPdf;
    // For Place::InFolder.
    QString folder;
    ExistingFile existingFile = ExistingFile::Skip;
    TextFileFormat format = TextFileFormat::Linux;
};
