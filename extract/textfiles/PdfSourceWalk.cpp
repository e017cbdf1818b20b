/*
 * Walks the sources depth-first with an explicit stack of Levels, each holding one folder's sorted
 * entries and a cursor, so next() resumes where it stopped and returns one PDF or
 * unreadable-folder problem per call. enter reads and sorts a folder and pushes its level;
 * isOnTheWay compares a folder's device and inode with every open level to stop link loops.
 * countPdfFiles and pdfFilesOf each drive a walk of their own through next().
 */
#include "extract/textfiles/PdfSourceWalk.h"

#include "platform/OsError.h"

#include <algorithm>

namespace {

// An empty folder gives the bare name, which is how pathBelowSource starts at a source's top; a
// folder already ending in '/', such as "/", gets no second separator.
QString joined(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Name order as file managers show it, the same in every locale: letters without regard to case, and a run of
// digits by the number it stands for ("2" before "10"); names that are otherwise equal go by their characters.
bool comesBefore(QStringView a, QStringView b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            // Leading zeros are skipped so "007" and "7" compare as the same number; the final raw
            // comparison still tells them apart.
            while (i < a.size() && a[i] == QLatin1Char('0'))
                ++i;
            while (j < b.size() && b[j] == QLatin1Char('0'))
                ++j;
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && isDigit(a[endA]))
                ++endA;
            while (endB < b.size() && isDigit(b[endB]))
                ++endB;
            // More significant digits make a larger number; as many compare digit by digit.
            if (endA - i != endB - j)
                return endA - i < endB - j;
            // Digit runs of equal length compare as strings, which for ASCII digits is numeric
            // order: "19" before "20".
            const int digits = a.mid(i, endA - i).compare(b.mid(j, endB - j));
            if (digits != 0)
                return digits < 0;
            i = endA;
            j = endB;
            continue;
        }
        // Case is folded one UTF-16 unit at a time and compared by code value, which is what keeps
        // the order independent of locale.
        const char32_t x = a[i].toCaseFolded().unicode();
        const char32_t y = b[j].toCaseFolded().unicode();
        if (x != y)
            return x < y;
        ++i;
        ++j;
    }
    // Once either name runs out, the one with less left comes first, so "a" sorts before "ab".
    if (a.size() - i != b.size() - j)
        return a.size() - i < b.size() - j;
    // Names equal up to case or leading zeros, such as "File" and "file", fall back to a raw
    // comparison, giving a strict order for std::sort.
    return a < b;
}

} // namespace

PdfSourceWalk::PdfSourceWalk(QStringList sources)
    : m_sources(std::move(sources))
{
}

bool PdfSourceWalk::hasPdfName(const QString& name)
{
    return name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

std::optional<PdfSourceWalk::Item> PdfSourceWalk::next()
{
    for (;;) {
        // With no folder open the next source is taken; one that is not a folder, missing ones
        // included, is returned as a PDF whatever its name.
        if (m_levels.empty()) {
            if (m_nextSource >= m_sources.size())
                return std::nullopt;
            // m_source stays set for every item found below this source, until the next source is
            // taken.
            m_source = m_sources[m_nextSource++];
            const FileStatus status = fileStatus(m_source);
            if (status.kind != FileKind::Folder)
                return Item{Item::Kind::Pdf, m_source, m_source, QString(), 0};
            if (std::optional<Item> problem = enter(m_source, QString(), status))
                return problem;
            continue;
        }
        Level& level = m_levels.back();
        // A finished folder is popped and the loop continues with its parent's cursor.
        if (level.next == level.entries.size()) {
            m_levels.pop_back();
            continue;
        }
        // A copy: entering a folder adds a level, which may move the levels.
        const FolderEntry entry = level.entries[level.next++];
        const QString path = joined(level.path, entry.name);
        const QString below = joined(level.pathBelowSource, entry.name);
        if (entry.status.kind == FileKind::Folder) {
            // A folder already open on the stack is skipped without being counted as a skipped
            // file.
            if (isOnTheWay(entry.status))
                continue;
            if (std::optional<Item> problem = enter(path, below, entry.status))
                return problem;
            continue;
        }
        if (entry.status.kind == FileKind::RegularFile && hasPdfName(entry.name))
            return Item{Item::Kind::Pdf, path, m_source, below, 0};
        // Everything else, regular files without a PDF name and entries of any other kind, is
        // counted as skipped.
        ++m_skippedFiles;
    }
}

std::optional<PdfSourceWalk::Item> PdfSourceWalk::enter(const QString& path, const QString& pathBelowSource,
                                                        const FileStatus& identity)
{
    Level level{path, pathBelowSource, identity, {}, 0};
    try {
        // When readFolder throws, no level is pushed, so after the problem is returned the walk
        // goes on with the parent's next entry.
        level.entries = readFolder(path);
    } catch (const OsError& error) {
        return Item{Item::Kind::UnreadableFolder, path, m_source, pathBelowSource, error.code()};
    }
    // Sorting files and subfolders together puts each subfolder's contents at its name's place
    // among the files.
    std::sort(level.entries.begin(), level.entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return comesBefore(a.name, b.name); });
    m_levels.push_back(std::move(level));
    return std::nullopt;
}

bool PdfSourceWalk::isOnTheWay(const FileStatus& folder) const
{
    return std::any_of(m_levels.begin(), m_levels.end(), [&](const Level& level) {
        // Identity by device and inode rather than path catches a link that reaches an open folder
        // by another name.
        return level.identity.device == folder.device && level.identity.inode == folder.inode;
    });
}

int PdfSourceWalk::countPdfFiles(const QStringList& sources, const std::function<bool()>& stop)
{
    PdfSourceWalk walk(sources);
    int count = 0;
    while (const std::optional<Item> item = walk.next()) {
        if (item->kind == Item::Kind::Pdf)
            ++count;
        // stop is asked after each item, so the item just read is already counted when the walk
        // ends early.
        if (stop && stop())
            break;
    }
    return count;
}

QStringList PdfSourceWalk::pdfFilesOf(const QStringList& sources)
{
    PdfSourceWalk walk(sources);
    QStringList files;
    // Unreadable-folder items are passed over, so they add no files.
    while (const std::optional<Item> item = walk.next()) {
        if (item->kind == Item::Kind::Pdf)
            files.append(item->path);
    }
    return files;
}
