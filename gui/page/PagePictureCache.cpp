/*
 * Keeps drawn pages in a std::list, newest used first, with a running total of their bytes. put
 * replaces or adds at the front and then trims from the back while over the limit, and touch moves
 * an entry to the front. Entries are moved by splice and only others are erased, so a pointer from
 * find or put stays valid until that entry itself is dropped.
 */
#include "gui/page/PagePictureCache.h"

#include <algorithm>

PagePictureCache::PagePictureCache(qint64 byteLimit)
    : m_limit(byteLimit)
{
}

qint64 PagePictureCache::bytesOf(const PageLoader::Result& result)
{
    // Text counts two bytes per character, as QString holds UTF-16; a 1000 by 1400 picture at four
    // bytes a pixel alone counts 5,600,000 bytes.
    return result.image.sizeInBytes() + result.text.size() * 2 + qint64(result.boxes.size() * sizeof(PageDrawing::Box));
}

const PagePictureCache::Entry* PagePictureCache::find(const QString& fileName, int page, int pixelsWide) const
{
    const Entry* nearest = nullptr;
    for (const Entry& entry : m_entries) {
        const PageLoader::Request& request = entry.result.request;
        if (request.fileName != fileName || request.page != page)
            continue;
        if (request.pixelsWide == pixelsWide)
            return &entry;
        // With no exact width, the widest kept picture of the page wins, so a zoom shows the
        // sharpest one at hand until the exact picture is drawn.
        if (!nearest || nearest->result.image.width() < entry.result.image.width())
            nearest = &entry;
    }
    return nearest;
}

const PagePictureCache::Entry* PagePictureCache::put(const PageLoader::Result& result, const Entry* onScreen)
{
    const qint64 bytes = bytesOf(result);
    auto same = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& entry) {
        return entry.result.request.isSamePage(result.request)
            && entry.result.request.pixelsWide == result.request.pixelsWide;
    });
    if (same != m_entries.end()) {
        m_bytes += bytes - same->bytes;
        same->result = result;
        same->bytes = bytes;
        // Splicing the replaced entry to the front keeps its address, so the pointer put returns
        // is the same one callers already held.
        m_entries.splice(m_entries.begin(), m_entries, same);
    } else {
        m_entries.push_front({result, bytes});
        m_bytes += bytes;
    }
    // The loop stops before begin, so the newest entry always stays even when it alone is over the
    // limit; previous is taken first because erase would invalidate it.
    for (auto it = std::prev(m_entries.end()); m_bytes > m_limit && it != m_entries.begin();) {
        auto previous = std::prev(it);
        if (&*it != onScreen) {
            m_bytes -= it->bytes;
            m_entries.erase(it);
        }
        it = previous;
    }
    return &m_entries.front();
}

void PagePictureCache::touch(const Entry* entry)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (&*it == entry) {
            m_entries.splice(m_entries.begin(), m_entries, it);
            return;
        }
}
