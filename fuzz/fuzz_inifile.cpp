// The settings file: any bytes must either load or raise the program's own error, and a loaded store must
// read back the same after one round through the file.
#include "core/IniFile.h"
#include "platform/Exception.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    IniFile ini(QStringLiteral("settings.ini"));
    try {
        ini.loadBytes(bytes);
    } catch (const Exception&) {
        return 0;
    }
    // The names the program reads, and integers in every form the reader accepts.
    for (const char* name : {"Left", "Top", "Width", "Height", "State", "Engine", "WordWrap", "Language"}) {
        const QString key = QLatin1String(name);
        ini.contains(QStringLiteral("Settings"), key);
        ini.readInteger(QStringLiteral("Settings"), key, -1);
        IniFile::toInteger(ini.readString(QStringLiteral("Settings"), key), 7);
    }
    IniFile::toInteger(QString::fromUtf8(bytes.left(32)), 0);

    const QByteArray written = ini.toBytes();
    IniFile again(QStringLiteral("settings.ini"));
    again.loadBytes(written);
    if (again.toBytes() != written)
        std::abort();
    return 0;
}
