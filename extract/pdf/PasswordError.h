#pragma once

#include "extract/pdf/PdfException.h"

// A document that opens only with a password, when none was given or the one given was wrong. It is told
// apart from other PDF errors so that the caller can ask for the password and try again; its message is the
// one users of the program have always seen.
class PasswordError : public PdfException
{
public:
    PasswordError();
};
