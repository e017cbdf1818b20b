/*
 * Keeps, for each file, its next password and those it found wrong, and for the batch the answers
 * given, newest last.
 */
#include "extract/batch/PasswordAttempts.h"

void PasswordAttempts::attemptFailed(int file)
{
    FileAttempts& attempts = m_files[file];
    attempts.wrong.append(attempts.next);
}

bool PasswordAttempts::tryGivenPassword(int file)
{
    FileAttempts& attempts = m_files[file];
    // Goes from the newest given password back, and the first one not yet wrong for this file
    // becomes its next attempt.
    for (auto given = m_given.crbegin(); given != m_given.crend(); ++given) {
        if (!attempts.wrong.contains(*given)) {
            attempts.next = *given;
            return true;
        }
    }
    return false;
}

bool PasswordAttempts::takeAnswer(int file, const QString& answer)
{
    FileAttempts& attempts = m_files[file];
    attempts.asked = true;
    if (attempts.wrong.contains(answer))
        return false;
    // Removing before appending keeps each answer once, as the newest.
    m_given.removeAll(answer);
    m_given.append(answer);
    attempts.next = answer;
    return true;
}

void PasswordAttempts::clear()
{
    m_files.clear();
    m_given.clear();
}
