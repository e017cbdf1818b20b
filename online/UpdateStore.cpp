/*
 * Wraps QSettings so that every update-check value is a string under the Settings group; both
 * constructors and every write check the status and raise an Exception on error, while reads fall
 * back instead.
 */
#include "online/UpdateStore.h"

#include "platform/Exception.h"

#include <QSettings>

namespace {

const QString Group = QStringLiteral("Settings/");

void requireUsable(const QSettings& settings)
{
    // Checked right after construction, so a store that cannot be opened fails before any value is
    // read.
    if (settings.status() != QSettings::NoError)
        throw Exception(QStringLiteral("Cannot open the store \"%1\".").arg(settings.fileName()));
}

} // namespace

UpdateStore::UpdateStore()
    : m_settings(std::make_unique<QSettings>(QStringLiteral("KALVARO"), QStringLiteral("Quillory")))
{
    requireUsable(*m_settings);
}

UpdateStore::UpdateStore(const QString& iniFile)
    : m_settings(std::make_unique<QSettings>(iniFile, QSettings::IniFormat))
{
    requireUsable(*m_settings);
}

UpdateStore::~UpdateStore() = default;

QString UpdateStore::readString(const QString& name, const QString& fallback) const
{
    const QVariant value = m_settings->value(Group + name);
    if (!value.isValid() || !value.canConvert<QString>())
        return fallback;
    return value.toString();
}

int UpdateStore::readInteger(const QString& name, int fallback) const
{
    bool ok = false;
    // A missing key reads as an empty string, which fails toInt just as "abc" does, so both give
    // the fallback; "12" gives 12.
    const int number = readString(name).toInt(&ok);
    return ok ? number : fallback;
}

void UpdateStore::writeString(const QString& name, const QString& value)
{
    m_settings->setValue(Group + name, value);
    // Written through at once: the worker that writes may end at any time, and nothing is saved at exit.
    m_settings->sync();
    // The status after sync shows whether the value reached the backing store.
    if (m_settings->status() != QSettings::NoError)
        throw Exception(QStringLiteral("Cannot write \"%1\" to the store \"%2\".").arg(name, m_settings->fileName()));
}
