#include "extract/structure/HeadingLevels.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace HeadingLevels {

std::vector<int> levelsOf(const std::vector<Shape>& shapes)
{
    // Sizes from the largest, each starting a bucket unless it is close to the bucket's first.
    std::vector<double> sizes;
    for (const Shape& s : shapes)
        sizes.push_back(s.fontSize);
    std::sort(sizes.begin(), sizes.end(), std::greater<>());
    std::vector<double> bucketStarts;
    for (double size : sizes) {
        if (bucketStarts.empty() || size < bucketStarts.back() * (1 - kSameSize))
            bucketStarts.push_back(size);
    }
    const auto bucketOf = [&](double size) {
        for (size_t b = 0; b < bucketStarts.size(); ++b) {
            if (size >= bucketStarts[b] * (1 - kSameSize))
                return int(b);
        }
        return int(bucketStarts.size()) - 1;
    };

    // Bold ranks first, then italic, then regular.
    const auto weightOf = [](const Shape& s) { return s.bold ? 0 : s.italic ? 1 : 2; };
    std::map<std::pair<int, int>, std::set<int>> depthsOfGroup;
    for (const Shape& s : shapes) {
        std::set<int>& depths = depthsOfGroup[{bucketOf(s.fontSize), weightOf(s)}];
        if (s.numberingDepth > 0)
            depths.insert(s.numberingDepth);
    }
    // A kind: its size bucket, its weight, and the rank of its numbering's depth within its group.
    using Kind = std::tuple<int, int, int>;
    const auto kindOf = [&](const Shape& s) {
        const std::pair<int, int> group{bucketOf(s.fontSize), weightOf(s)};
        const std::set<int>& depths = depthsOfGroup[group];
        int rank = 0;
        if (s.numberingDepth > 0)
            rank = int(std::distance(depths.begin(), depths.find(s.numberingDepth)));
        return Kind{group.first, group.second, rank};
    };
    std::set<Kind> kinds;
    for (const Shape& s : shapes)
        kinds.insert(kindOf(s));
    std::vector<int> levels;
    levels.reserve(shapes.size());
    for (const Shape& s : shapes) {
        const int rank = int(std::distance(kinds.begin(), kinds.find(kindOf(s))));
        levels.push_back(std::min(6, rank + 1));
    }
    return levels;
}

} // namespace HeadingLevels
