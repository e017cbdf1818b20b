#pragma once

#include <QtGlobal>

// The system's millisecond tick count. It wraps around after about 49 days, so callers compare ticks only
// by unsigned subtraction. Tests pass a clock they set by hand.
class TickSource
{
public:
    virtual ~TickSource() = default;
    virtual quint32 now() = 0;
};

// The monotonic clock of the system.
TickSource& systemTickSource();
