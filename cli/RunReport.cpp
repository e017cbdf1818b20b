#include "RunReport.h"

#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/OsError.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

QByteArray jsonString(const QString& text)
{
    QByteArray json = "\"";
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool paired = (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            || (QChar::isLowSurrogate(c) && i > 0 && text[i - 1].isHighSurrogate());
        if (c == u'"' || c == u'\\') {
            json += '\\';
            json += char(c);
        } else if (c == u'\n') {
            json += "\\n";
        } else if (c == u'\r') {
            json += "\\r";
        } else if (c == u'\t') {
            json += "\\t";
        } else if (c < 0x20 || c == 0x7F || (QChar::isSurrogate(c) && !paired)) {
            // Control characters, and the bytes of a name that are not UTF-8 (platform/FileNames.h).
            json += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0')).toLatin1();
        } else if (QChar::isHighSurrogate(c)) {
            // Both halves of the pair go to UTF-8 together as one four-byte character, and i skips
            // the low half, which the paired test already accounted for.
            json += text.mid(i, 2).toUtf8();
            ++i;
        } else {
            json += QString(QChar(c)).toUtf8();
        }
    }
    return json + '"';
}

QByteArray jsonStringOrNull(const QString& text)
{
    // An empty output or error, meaning there is none, becomes null rather than an empty string.
    return text.isEmpty() ? QByteArrayLiteral("null") : jsonString(text);
}

} // namespace

RunReport::~RunReport()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void RunReport::open(const QString& path)
{
    m_fd = ::open(encodeFileName(path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (m_fd < 0)
        throw Exception(QStringLiteral("Cannot open the report %1. %2").arg(path, osErrorText(errno)));
}

bool RunReport::add(const TextFileRun::FileResult& result)
{
    const QByteArray bytes = line(result);
    for (;;) {
        // A short write is not retried, because writing the rest separately could let another
        // run's line land in between; the method returns false instead.
        const ssize_t written = ::write(m_fd, bytes.constData(), size_t(bytes.size()));
        if (written < 0 && errno == EINTR)
            continue;
        return written == bytes.size();
    }
}

QByteArray RunReport::line(const TextFileRun::FileResult& result)
{
    using Status = TextFileRun::Status;
    const bool converted = result.status == Status::Converted;
    const char* status = converted ? "converted" : result.status == Status::Skipped ? "skipped" : "failed";
    QByteArray json = "{\"source\":" + jsonString(result.source);
    json += ",\"output\":" + jsonStringOrNull(result.output);
    json += ",\"status\":\"" + QByteArray(status) + '"';
    json += ",\"pages\":" + (converted && result.pages > 0 ? QByteArray::number(result.pages) : "null");
    json += ",\"characters\":" + (converted ? QByteArray::number(result.characters) : "null");
    json += ",\"seconds\":" + (converted ? QByteArray::number(double(result.milliseconds) / 1000, 'f', 3) : "null");
    json += ",\"error\":" + jsonStringOrNull(result.error) + "}\n";
    return json;
}
