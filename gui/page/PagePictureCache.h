#pragma once

#include "gui/page/PageLoader.h"

#include <list>

// The pages drawn for the page panel, kept up to a bound on their memory so that going back to a page or zooming
// shows a picture at once. The pictures used longest ago go first; the newest and the one on screen always stay.
class PagePictureCache
{
public:
    struct Entry
    {
        PageLoader::Result result;
        qint64 bytes = 0;
    };

    static constexpr qint64 kDefaultLimit = 96ll * 1024 * 1024;

    explicit PagePictureCache(qint64 byteLimit = kDefaultLimit);

    // The picture of the page at that width, or else the widest kept of the page; null when none is.
    const Entry* find(const QString& fileName, int page, int pixelsWide) const;
    // Keeps a drawn page as the newest used, in the place of the one kept for the same page and width (the words
    // OCR finds on a scanned page come after its picture), and drops the pictures used longest ago while the
    // whole is over the bound, except the one on screen. The entry kept is the one replaced, when there was one.
    const Entry* put(const PageLoader::Result& result, const Entry* onScreen);
    // The entry counts as the newest used.
    void touch(const Entry* entry);

    qint64 bytes() const { return m_bytes; }
    qsizetype size() const { return qsizetype(m_entries.size()); }
    // The memory a drawn page takes: its picture, its text and the boxes of its units.
    static qint64 bytesOf(const PageLoader::Result& result);

private:
    std::list<Entry> m_entries;
    qint64 m_bytes = 0;
    qint64 m_limit;
};
