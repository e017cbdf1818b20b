#pragma once

#include <QString>

// The failures of the update check, joined by two carriage returns; written only by its worker.
void addCheckError(const QString& message);
void clearCheckErrors();
QString checkErrors();
bool checkFailed();
