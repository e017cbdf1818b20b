#pragma once

#include "platform/FileSystem.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// The PDF files a user's sources stand for, one at a time and in order. A source that is a folder stands for the
// files named "*.pdf" (in any case) in it and in its subfolders, in name order (letters without regard to case,
// numbers compared as numbers, the same in every locale) with subfolders among the files; its other files are skipped
// and counted. Symbolic links are followed, to files and folders alike, except to a folder the walk is already in,
// which would never end. A source that is not a folder stands for itself, whatever its name, as a file picked on its
// own does; one that is missing fails when it is converted. Names keep every byte (platform/FileNames.h). The walk
// holds the entries of the folders it is in and nothing of those it has left, so that a tree of any size costs the
// same.
class PdfSourceWalk
{
public:
    struct Item
    {
        enum class Kind
        {
            Pdf,
            // A folder that cannot be read (error: the system's error code).
            UnreadableFolder
        };

        Kind kind = Kind::Pdf;
        // The PDF file, or the folder.
        QString path;
        // The source as it was given, and the PDF file's path below it: empty for a source that is a file.
        QString source;
        QString pathBelowSource;
        int error = 0;
    };

    explicit PdfSourceWalk(QStringList sources);

    // The next PDF file or problem; nothing once every source has been walked.
    std::optional<Item> next();
    // The files in the folders walked so far that are not PDF files.
    int skippedFiles() const { return m_skippedFiles; }

    // The PDF files the sources stand for, counted by a walk of their own; stops early, with the count so far,
    // once `stop` says so.
    static int countPdfFiles(const QStringList& sources, const std::function<bool()>& stop);
    // The PDF files the sources stand for, in order; a folder that cannot be read gives none.
    static QStringList pdfFilesOf(const QStringList& sources);
    // Whether a name is that of a PDF file in a folder.
    static bool hasPdfName(const QString& name);

private:
    // A folder the walk is in: its entries in name order, and the next one to look at.
    struct Level
    {
        QString path;
        QString pathBelowSource;
        FileStatus identity;
        std::vector<FolderEntry> entries;
        size_t next = 0;
    };

    // Enters a folder; a problem when it cannot be read.
    std::optional<Item> enter(const QString& path, const QString& pathBelowSource, const FileStatus& identity);
    bool isOnTheWay(const FileStatus& folder) const;

    QStringList m_sources;
    int m_nextSource = 0;
    QString m_source;
    std::vector<Level> m_levels;
    int m_skippedFiles = 0;
};
