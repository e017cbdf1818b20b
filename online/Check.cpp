#include "online/Check.h"

#include "core/TextDecoding.h"

namespace {

// Never destroyed, as the worker that writes them may outlive the end of the program's main loop.
QString& recordedErrors()
{
    static QString* const errors = new QString;
    return *errors;
}

bool& failureRecorded()
{
    static bool* const failed = new bool(false);
    return *failed;
}

} // namespace

void addCheckError(const QString& message)
{
    if (TextDecoding::trimmedOfControls(message).isEmpty())
        return;
    failureRecorded() = true;
    QString& errors = recordedErrors();
    errors = errors.isEmpty() ? message : errors + QStringLiteral("\r\r") + message;
}

void clearCheckErrors()
{
    failureRecorded() = false;
    recordedErrors().clear();
}

QString checkErrors()
{
    return recordedErrors();
}

bool checkFailed()
{
    return failureRecorded();
}
