#pragma once

#include <QString>

// Whether a new file can be created in the folder: a file "chk.tmp" is created only if it does not exist
// yet, then removed. An existing "chk.tmp" makes the folder count as not writable.
bool isFolderWritable(const QString& folder);

// The folder the program writes to, ending in a separator: the program folder when it is writable and
// private to the user (the user's own, not writable by the group or others), otherwise
// `userDataRoot`/COMPANY/PRODUCT/, whose missing folders are created here with mode 0700 (failures are
// ignored; folders that exist are left as they are).
QString chooseDataFolder(const QString& programFolder, const QString& userDataRoot, const QString& companyName,
                         const QString& productName);
