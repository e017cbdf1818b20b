#pragma once

#include <QString>

// Starts a program on its own, without arguments; the result is not examined.
void startProgramDetached(const QString& executable);
