#pragma once

#include "platform/Exception.h"

// An operating-system failure: the system's error code and its text.
class OsError : public Exception
{
public:
    OsError(int code, const QString& addition = {});

    int code() const { return m_code; }

private:
    int m_code;
};

// "System Error.  Code: %d.\r\n%s%s" with the system's text for the code (trailing blanks and full stops
// removed) and the addition; "A call to an OS function failed" when the code is 0.
QString osErrorMessage(int code, const QString& addition = {});

// The system's own text for an error code, without trailing blanks and full stops.
QString osErrorText(int code);
