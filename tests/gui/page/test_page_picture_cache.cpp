/*
 * Checks PagePictureCache, which keeps drawn page pictures by file, page and pixel width under a
 * bound in bytes. Each case starts from a new cache filled with results from drawn, whose square
 * RGB32 images take width × width × 4 bytes. The cases check which width find picks, which entries
 * put drops, and how a second result for the same request merges into the existing entry.
 */
#include "gui/page/PagePictureCache.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

const QString kFile = QStringLiteral("/in/report.pdf");

// The image is pixelsWide on each side at 4 bytes per pixel, so a width of 10 gives kPicture's 400
// bytes.
PageLoader::Result drawn(int page, int pixelsWide, const QString& fileName = kFile)
{
    PageLoader::Result result;
    result.request.fileName = fileName;
    result.request.page = page;
    result.request.pixelsWide = pixelsWide;
    result.image = QImage(pixelsWide, pixelsWide, QImage::Format_RGB32);
    return result;
}

// A 10-pixel page: 400 bytes of picture.
constexpr qint64 kPicture = 10 * 10 * 4;

TEST(PagePictureCacheTest, FindsThePageAtItsWidthOrElseItsWidestPicture)
{
    const struct
    {
        const char* name;
        std::vector<int> widthsKept;
        int asked;
        // A found width of 0 means find returns null.
        int found; // 0: none
    } cases[] = {
        {"nothing kept", {}, 10, 0},         {"the width asked", {8, 10, 12}, 10, 10},
        {"a narrower one only", {8}, 10, 8}, {"the widest of the others", {12, 8, 16}, 10, 16},
        {"a wider one only", {16}, 10, 16},
    };
    for (const auto& c : cases) {
        PagePictureCache cache;
        // Other pages and another file with the very width asked never answer.
        cache.put(drawn(2, c.asked), nullptr);
        cache.put(drawn(1, c.asked, QStringLiteral("/in/other.pdf")), nullptr);
        for (int width : c.widthsKept)
            cache.put(drawn(1, width), nullptr);
        const PagePictureCache::Entry* entry = cache.find(kFile, 1, c.asked);
        EXPECT_EQ(entry ? entry->result.request.pixelsWide : 0, c.found) << c.name;
        if (entry) {
            EXPECT_EQ(entry->result.request.page, 1) << c.name;
            EXPECT_EQ(entry->result.request.fileName, kFile) << c.name;
        }
    }
}

// The steps: put a page, put a page that goes on screen, or use a page kept again.
TEST(PagePictureCacheTest, DropsThePicturesUsedLongestAgoButNeverTheNewestOrTheOneOnScreen)
{
    enum class Step
    {
        Put,
        PutOnScreen,
        Use
    };
    const struct
    {
        const char* name;
        qint64 limit;
        std::vector<std::pair<Step, int>> steps;
        std::set<int> kept;
    } cases[] = {
        {"within the bound", 2 * kPicture, {{Step::Put, 1}, {Step::Put, 2}}, {1, 2}},
        {"the oldest goes first", 2 * kPicture, {{Step::Put, 1}, {Step::Put, 2}, {Step::Put, 3}}, {2, 3}},
        {"a page used again stays",
         2 * kPicture,
         {{Step::Put, 1}, {Step::Put, 2}, {Step::Use, 1}, {Step::Put, 3}},
         {1, 3}},
        {"the page on screen stays",
         2 * kPicture,
         {{Step::PutOnScreen, 1}, {Step::Put, 2}, {Step::Put, 3}, {Step::Put, 4}},
         {1, 4}},
        {"the same page and width is replaced", 2 * kPicture, {{Step::Put, 1}, {Step::Put, 1}, {Step::Put, 1}}, {1}},
        {"a picture over the bound stays alone", kPicture / 2, {{Step::Put, 1}, {Step::Put, 2}}, {2}},
        {"and beside the one on screen",
         kPicture / 2,
         {{Step::PutOnScreen, 1}, {Step::Put, 2}, {Step::Put, 3}},
         {1, 3}},
    };
    for (const auto& c : cases) {
        PagePictureCache cache(c.limit);
        const PagePictureCache::Entry* onScreen = nullptr;
        for (const auto& [step, page] : c.steps) {
            // Use touches the entry found at width 10 so it counts as recently used. Each put
            // passes the current on-screen entry, and PutOnScreen keeps the entry put gives back
            // as that entry.
            if (step == Step::Use)
                cache.touch(cache.find(kFile, page, 10));
            else if (const PagePictureCache::Entry* kept = cache.put(drawn(page, 10), onScreen);
                     step == Step::PutOnScreen)
                onScreen = kept;
        }
        std::set<int> kept;
        for (int page = 1; page <= 4; ++page)
            if (cache.find(kFile, page, 10))
                kept.insert(page);
        EXPECT_EQ(kept, c.kept) << c.name;
        // For example, in "the page on screen stays" the bound is 800 bytes. Putting 3 drops 2,
        // the oldest entry that is not on screen; putting 4 drops 3, leaving {1, 4} and 800 bytes.
        EXPECT_EQ(cache.size(), qsizetype(c.kept.size())) << c.name;
        EXPECT_EQ(cache.bytes(), qint64(c.kept.size()) * kPicture) << c.name;
    }
}

// The words OCR finds on a scanned page come in a second result for the same request: they take the first one's
// entry, which stays where the panel holds it, and its memory counts.
TEST(PagePictureCacheTest, ASecondResultForTheSameRequestTakesItsEntry)
{
    PagePictureCache cache;
    const PagePictureCache::Entry* first = cache.put(drawn(1, 10), nullptr);
    cache.put(drawn(2, 10), first);
    PageLoader::Result words = drawn(1, 10);
    words.text = QStringLiteral("word");
    words.boxes.resize(4);
    const PagePictureCache::Entry* second = cache.put(words, first);
    // The entry is updated in place, so a pointer the panel holds for the screen still points at
    // it.
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->result.text, QStringLiteral("word"));
    EXPECT_EQ(cache.size(), 2);
    // The text "word" is 4 UTF-16 characters of 2 bytes each, and the four boxes add their own
    // size.
    const qint64 wordBytes = 4 * 2 + qint64(4 * sizeof(PageDrawing::Box));
    EXPECT_EQ(second->bytes, kPicture + wordBytes);
    EXPECT_EQ(cache.bytes(), 2 * kPicture + wordBytes);
}

} // namespace
