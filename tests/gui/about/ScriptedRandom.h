#pragma once

#include "gui/about/RandomSource.h"

#include <vector>

// Hands out a fixed list of numbers in turn, starting again at its beginning when it runs out; each number
// is reduced to the range asked for.
class ScriptedRandom : public RandomSource
{
public:
    explicit ScriptedRandom(std::vector<int> values)
        : m_values(std::move(values))
    {
    }

    int below(int range) override
    {
        if (range <= 0 || m_values.empty())
            return 0;
        const int value = m_values[m_next++ % m_values.size()];
        return value % range;
    }

private:
    std::vector<int> m_values;
    std::size_t m_next = 0;
};
