/*
 * Serves the rain's random numbers from Qt's global generator through one process-wide source, and
 * answers 0 for a range of zero or less.
 */
#include "gui/about/RandomSource.h"

#include <QRandomGenerator>

namespace {

class SystemRandomSource : public RandomSource
{
public:
    int below(int range) override
    {
        return range > 0 ? static_cast<int>(QRandomGenerator::global()->bounded(range)) : 0;
    }
};

} // namespace

RandomSource& systemRandomSource()
{
    static SystemRandomSource source;
    return source;
}
