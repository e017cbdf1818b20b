/*
 * Builds the password error with its fixed message shown to users.
 */
#include "extract/pdf/PasswordError.h"

PasswordError::PasswordError()
    : PdfException(QStringLiteral("Password required oder invalid password"))
{
}
