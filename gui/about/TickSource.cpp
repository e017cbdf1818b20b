#include "gui/about/TickSource.h"

#include <chrono>

namespace {

class SteadyTickSource : public TickSource
{
public:
    quint32 now() override
    {
        const auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
        // Only the low 32 bits are kept, as the system's tick count does.
        return static_cast<quint32>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    }
};

} // namespace

TickSource& systemTickSource()
{
    static SteadyTickSource source;
    return source;
}
