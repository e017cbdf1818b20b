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
    std::vector<Run> textLines;
    std::copy_if(runs.begin(), runs.end(), std::back_inserter(textLines), isLine);
    if (int(textLines.size()) < lines) {
        // No lines apart: a band of so many lines' height, a third down what has ink.
        const int top = runs.front().top + (runs.back().bottom - runs.front().top) / 3;
        return {top, std::min(height, top + lines * printLine)};
    }
    const size_t first = std::min(textLines.size() / 3, textLines.size() - size_t(lines));
    const Run& last = textLines[first + size_t(lines) - 1];
    // A row of margin above and below, where there is one, keeps the letters whole.
    return {std::max(0, textLines[first].top - 1), std::min(height, last.bottom + 1)};
}
