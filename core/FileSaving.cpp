/*
 * Writes files whole or not at all, through QSaveFile for the general and private writers and
 * through AtomicFile for text files. writeAtomically opens the file, sets the mode when one is
 * given, writes and commits, turning any failed step into an Exception.
 */
#include "core/FileSaving.h"

#include "platform/AtomicFile.h"
#include "platform/Exception.h"
#include "platform/OsError.h"

#include <QSaveFile>

#include <cerrno>
#include <optional>

namespace {

[[noreturn]] void cannotCreate(const QString& path, const QSaveFile& file, int error)
{
    // errno is cleared before each step, so a nonzero value comes from that step; when it is zero,
    // QSaveFile's own error text gives the reason.
    const QString reason = error ? osErrorText(error) : file.errorString();
    throw Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason));
}

void writeAtomically(const QString& path, const std::function<bool(QIODevice& device)>& writeContent,
                     std::optional<QFileDevice::Permissions> permissions)
{
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        cannotCreate(path, file, errno);
    // The mode is set before the first byte is written, so the content is never readable by others.
    errno = 0;
    if (permissions && !file.setPermissions(*permissions))
        cannotCreate(path, file, errno);
    errno = 0;
    // When the writer returns false, commit is never called, so the temporary file is dropped and
    // the target stays as it was.
    if (!writeContent(file) || !file.commit())
        cannotCreate(path, file, errno);
}

} // namespace

void writeFileAtomically(const QString& path, const std::function<bool(QIODevice& device)>& writeContent)
{
    writeAtomically(path, writeContent, std::nullopt);
}

void writeFileAtomically(const QString& path, const QByteArray& content)
{
    writeFileAtomically(path, [&](QIODevice& device) { return device.write(content) == content.size(); });
}

void writePrivateFileAtomically(const QString& path, const QByteArray& content)
{
    writeAtomically(
        path, [&](QIODevice& device) { return device.write(content) == content.size(); },
        QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void saveLinesAsUtf8(const QString& path, QByteArrayView utf8Lines, LineBreak style)
{
    writeFileAtomically(path, [&](QIODevice& device) {
        // The three bytes are the UTF-8 byte-order mark, written before the lines.
        return device.write("\xEF\xBB\xBF", 3) == 3 && TextRules::writeLines(device, utf8Lines, style);
    });
}

void saveTextFile(const QString& path, QByteArrayView utf8Lines, LineBreak style, TextFileFormat format)
{
    AtomicFile file(path);
    // The byte-order mark is left out only for the Linux format; any failing step, open included,
    // leaves written false and skips the commit.
    const bool written = file.open(QIODevice::WriteOnly)
        && (format == TextFileFormat::Linux || file.write("\xEF\xBB\xBF", 3) == 3)
        && TextRules::writeLines(file, utf8Lines, style) && file.commit();
    if (!written)
        throw Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(path, osErrorText(file.error())));
}
