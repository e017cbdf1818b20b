#pragma once

#include <QList>
#include <QString>

// An INI store in memory over one file, in the format of the program's settings file: UTF-8 with a
// byte-order mark, CR LF line ends, sections and entries in the order they were first written. Section and
// entry names are compared without regard to case.
//
// Reading strips blanks and control characters from both ends of each line, skips empty lines, remarks
// (";") and entries before the first section, and splits an entry at its first "=", dropping the spaces
// around it. A line without "=" is an entry without a value.
class IniFile
{
public:
    explicit IniFile(QString fileName);

    // Loads the file; a missing file gives an empty store. Throws when the file cannot be read or is not
    // valid UTF-8.
    void load();
    // Replaces the store with what the file's bytes hold; throws when they are not valid UTF-8.
    void loadBytes(QByteArray bytes);

    const QString& fileName() const { return m_fileName; }
    bool contains(const QString& section, const QString& name) const;
    QString readString(const QString& section, const QString& name, const QString& fallback = {}) const;
    int readInteger(const QString& section, const QString& name, int fallback = 0) const;
    // A new entry goes to the end of its section; an existing one changes in place.
    void writeString(const QString& section, const QString& name, const QString& value);
    void writeInteger(const QString& section, const QString& name, int value);

    // The whole store as the file's bytes.
    QByteArray toBytes() const;
    // Replaces the file with the whole store, as a file for the user alone (mode 0600). Throws "Cannot create file
    // "PATH". REASON" and leaves the old file as it was when the file cannot be written.
    void save() const;

    // How an entry's text is read as an integer: "0x" (longer than two characters) or "$" in front of
    // hexadecimal digits, otherwise a decimal number with an optional sign; anything else is `fallback`.
    static int toInteger(const QString& text, int fallback);

private:
    struct Entry
    {
        QString name;
        QString value;
        bool hasValue; // false for a line without "=", which is written back as it was
    };
    struct Section
    {
        QString name;
        QList<Entry> entries;
    };

    const Section* findSection(const QString& name) const;
    Section& sectionFor(const QString& name);
    void parse(const QString& text);

    QString m_fileName;
    QList<Section> m_sections;
};
