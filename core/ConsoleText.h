#pragma once

#include <QString>

#include <cstdio>

// Writes text to a standard stream in the terminal's encoding and flushes it, so that messages of the
// command-line front ends appear in order with what other processes write.
void printText(std::FILE* stream, const QString& text);
