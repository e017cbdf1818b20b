#pragma once

#include <QString>

#include <memory>

class QSettings;

// The update check's per-user store: the group "Settings" of the program's native per-user settings
// ("KALVARO", "Quillory"), every value a string. The check keeps its store open from the worker's start to the
// end of the run; the menu item opens one for a moment to read or write the user's choice.
class UpdateStore
{
public:
    // The program's own store, created when missing. Raises an Exception when it cannot be used.
    UpdateStore();
    // A store in an INI file of the caller's choice, for a second store beside the user's.
    explicit UpdateStore(const QString& iniFile);
    ~UpdateStore();

    UpdateStore(const UpdateStore&) = delete;
    UpdateStore& operator=(const UpdateStore&) = delete;

    // The stored text; the fallback when the value is missing or unreadable.
    QString readString(const QString& name, const QString& fallback = {}) const;
    // The stored decimal number; the fallback when it is missing, unreadable or not a number.
    int readInteger(const QString& name, int fallback) const;
    // Writes the value through to the backing store at once. Raises an Exception when that fails.
    void writeString(const QString& name, const QString& value);

private:
    std::unique_ptr<QSettings> m_settings;
};
