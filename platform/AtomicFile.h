#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

// A file written whole or not at all, as QSaveFile writes one, for any name the system allows (QSaveFile cannot
// name a file whose name is not UTF-8, see platform/FileNames.h). The content goes to a new hidden file beside
// it, which takes the file's name on commit(), after its data has reached the disk. Until then, and whenever
// something fails, a file at that name stays as it was; a file not committed is removed, also when the object
// goes without a commit. A new file gets the mode that the umask leaves of 0666; one that replaces a file keeps
// that file's mode.
class AtomicFile : public QIODevice
{
public:
    explicit AtomicFile(QString path);
    ~AtomicFile() override;

    // Opens for writing only. False with the system's error code in error() when the file cannot be made.
    bool open(OpenMode mode) override;
    // Puts the written file in the file's place and closes it. False with error() set when anything failed on
    // the way, and the file stays as it was.
    bool commit();
    int error() const { return m_error; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool flushBuffer();
    void discard();

    QString m_path;
    QByteArray m_temporaryName;
    QByteArray m_buffer;
    int m_fd = -1;
    int m_error = 0;
};
