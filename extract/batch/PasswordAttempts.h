#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The order in which a batch tries passwords on its protected files. A file opens first without one; when it
// needs one, the passwords the user gave in this batch are tried on it silently, the newest first, and only
// then is the user asked. A password found wrong for a file is never tried on it again. The passwords live in
// memory only, no longer than the batch.
class PasswordAttempts
{
public:
    // The password of the file's next attempt; empty for none.
    QString passwordFor(int file) const { return m_files.value(file).next; }
    // The file's last attempt found its password missing or wrong.
    void attemptFailed(int file);
    // Picks the newest password given in the batch that the file has not found wrong, for its next attempt;
    // false when there is none and the user is to be asked.
    bool tryGivenPassword(int file);
    // Whether the user was asked for the file's password before, so that a question can say the last
    // answer was wrong.
    bool wasAsked(int file) const { return m_files.value(file).asked; }
    // The user's answer for the file. False when the file found it wrong already, and the user is asked
    // again; otherwise it is the file's next attempt and the batch's newest password.
    bool takeAnswer(int file, const QString& answer);
    // The file is done with: what is known of it goes, the passwords given for it stay for the files after it.
    void forget(int file) { m_files.remove(file); }
    void clear();

private:
    struct FileAttempts
    {
        QString next;
        QStringList wrong;
        bool asked = false;
    };
    QHash<int, FileAttempts> m_files;
    // The newest last.
    QStringList m_given;
};
