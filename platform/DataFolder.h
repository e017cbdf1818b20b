#pragma once

#include <QString>

// Whether a new file can be created in the folder: a file "chk.tmp" is created only if it does not exist
// yet, then removed. An existing "chk.tmp" makes the folder count as not writable.
bool isFolderWritable(const QString& folder);

// The folder the program writes to, ending in a separator: the program folder when it is writable,
// otherwise `userDataRoot`/COMPANY/PRODUCT/, whose folders are created here (failures are ignored).
QString chooseDataFolder(const QString& programFolder, const QString& userDataRoot, const QString& companyName,
                         const QString& productName);
