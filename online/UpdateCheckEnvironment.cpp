#include "online/UpdateCheckEnvironment.h"

#include "online/ClientIdentity.h"

#include <QDate>
#include <QLocale>

UpdateCheckEnvironment UpdateCheckEnvironment::forProgram(const QString& vendorHost, const QString& appTitle,
                                                          const QString& appVersion)
{
    UpdateCheckEnvironment env;
    env.appTitle = appTitle;
    env.appVersion = appVersion;
    env.httpsHost = vendorHost;
    // The regional settings as they are now, when the environment is made for a check; later changes wait for
    // the next run.
    const QLocale locale = QLocale::system();
    env.todayText = [locale] { return locale.toString(QDate::currentDate(), QLocale::ShortFormat); };
    env.openStore = [] { return std::make_unique<UpdateStore>(); };
    env.machineGuid = [] { return readMachineGuid(); };
    env.localeCode = [] { return systemLocaleCode(); };
    env.osVersionText = [] { return systemOsVersionText(); };
    return env;
}
