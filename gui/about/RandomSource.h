#pragma once

// Where the rain takes its chance from. The program uses the system's generator; tests pass a fixed
// sequence so that every drop is known in advance.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    // A random integer from 0 to range - 1; 0 when range is 0 or less.
    virtual int below(int range) = 0;
};

// The process-wide generator seeded by the system.
RandomSource& systemRandomSource();
