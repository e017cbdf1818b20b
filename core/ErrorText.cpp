/*
 * Adds the error box's closing full stop where one is needed.
 */
#include "core/ErrorText.h"

QString errorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back().unicode() > 0x2E)
        return message + QLatin1Char('.');
    return message;
}
