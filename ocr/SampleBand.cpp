#include "ocr/SampleBand.h"

#include <algorithm>
#include <vector>

namespace {

// Darker than this is ink.
constexpr unsigned char kInk = 128;

struct Run
{
    int top;
    int bottom;
};

} // namespace

SampleBand sampleBand(const GrayImage& image, int lines)
{
    const int height = image.height;
    const int width = image.width;
    // The runs of rows with ink, the gaps between them without.
    std::vector<Run> runs;
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = image.pixels.data() + size_t(y) * size_t(width);
        const bool inked = std::any_of(row, row + width, [](unsigned char pixel) { return pixel < kInk; });
        if (!inked)
            continue;
        if (!runs.empty() && runs.back().bottom == y)
            runs.back().bottom = y + 1;
        else
            runs.push_back({y, y + 1});
    }
    if (runs.empty())
        return {0, height};
    // A line of print is about a sixth of an inch apart from the next; a line of text is what has about the
    // height of most runs.
    const int resolution = image.resolution > 0 ? image.resolution : 300;
    const int printLine = std::max(1, resolution / 6);
    std::vector<int> heights;
    for (const Run& run : runs)
        heights.push_back(run.bottom - run.top);
    std::nth_element(heights.begin(), heights.begin() + long(heights.size() / 2), heights.end());
    const int usual = heights[heights.size() / 2];
    const auto isLine = [&](const Run& run) {
        const int runHeight = run.bottom - run.top;
        return runHeight * 2 >= usual && runHeight <= usual * 2 && runHeight <= printLine * 2;
    };
    // The lines of text, each with the index of its run.
    std::vector<size_t> textLines;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (isLine(runs[i]))
            textLines.push_back(i);
    }
    if (int(textLines.size()) < lines) {
        // No lines apart: a band of so many lines' height, a third down what has ink.
        const int top = runs.front().top + (runs.back().bottom - runs.front().top) / 3;
        return {top, std::min(height, top + lines * printLine)};
    }
    const size_t count = size_t(lines);
    const size_t last = textLines.size() - count;
    const size_t third = std::min(textLines.size() / 3, last);
    // The band holds lines one after the other, with nothing taller between them: the window of them nearest the
    // third of the page's lines; any window where there is none.
    const auto unbroken = [&](size_t first) { return textLines[first + count - 1] - textLines[first] == count - 1; };
    size_t first = third;
    for (size_t step = 0; step <= std::max(third, last - third); ++step) {
        if (third + step <= last && unbroken(third + step)) {
            first = third + step;
            break;
        }
        if (step <= third && unbroken(third - step)) {
            first = third - step;
            break;
        }
    }
    const Run& top = runs[textLines[first]];
    const Run& bottom = runs[textLines[first + count - 1]];
    // A row of margin above and below, where there is one, keeps the letters whole.
    return {std::max(0, top.top - 1), std::min(height, bottom.bottom + 1)};
}
