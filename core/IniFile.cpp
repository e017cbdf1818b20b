/*
 * Keeps an INI file's sections and entries in lists in memory. load or loadBytes clears them and
 * parses the decoded text line by line; the read calls search the lists, and the write calls
 * change an entry or append one. toBytes and save turn the whole store back into the file. Every
 * lookup scans in order and takes the first case-insensitive match, so a header repeated in the
 * file adds to the first section of that name, and a repeated entry name is hidden behind its
 * first occurrence. Remarks are not stored, so a save drops them.
 */
#include "core/IniFile.h"

#include "core/FileSaving.h"
#include "core/TextDecoding.h"
#include "platform/RegularFile.h"

#include <QFileInfo>

#include <cctype>
#include <optional>

namespace {

// Only U+0020 is taken off, not tabs, so a tab before "=" stays part of the entry's name.
QStringView withoutTrailingBlanks(QStringView text)
{
    while (!text.isEmpty() && text.back() == QLatin1Char(' '))
        text.chop(1);
    return text;
}

QStringView withoutLeadingBlanks(QStringView text)
{
    while (!text.isEmpty() && text.front() == QLatin1Char(' '))
        text = text.mid(1);
    return text;
}

// Up to eight hexadecimal digits fill 32 bits, so "$FFFFFFFF" is -1.
std::optional<int> hexInteger(QStringView digits)
{
    // Empty digits ("$" alone) and more than eight digits ("$100000000") give no value rather than
    // wrapping past 32 bits.
    if (digits.isEmpty() || digits.size() > 8)
        return std::nullopt;
    for (const QChar c : digits) {
        // std::isxdigit only ever receives ASCII code points; any wider character is rejected
        // before it.
        if (c.unicode() > 0x7F || !std::isxdigit(c.unicode()))
            return std::nullopt;
    }
    // toUInt cannot fail here because every digit was checked. The cast folds values above
    // 0x7FFFFFFF into negatives, so "$80000000" gives -2147483648.
    return static_cast<int>(digits.toUInt(nullptr, 16));
}

} // namespace

IniFile::IniFile(QString fileName)
    : m_fileName(std::move(fileName))
{
}

void IniFile::load()
{
    // The store is cleared first, so a missing file leaves it empty, and a read that throws leaves
    // no old entries behind.
    m_sections.clear();
    if (!QFileInfo::exists(m_fileName))
        return;
    loadBytes(readRegularFile(m_fileName));
}

void IniFile::loadBytes(QByteArray bytes)
{
    // The store is cleared before decoding, so when decoding throws, the store is empty rather
    // than still holding its previous contents.
    m_sections.clear();
    // Up to two marks are taken off, so that a file an editor saved with a second mark still loads.
    const QByteArrayView content = TextDecoding::withoutUtf8Mark(TextDecoding::withoutUtf8Mark(bytes));
    parse(TextDecoding::decode(content, TextDecoding::Encoding::Utf8, TextDecoding::InvalidUtf8::Throw));
}

void IniFile::parse(const QString& text)
{
    // Blanks and control characters are stripped from both ends of every line and of a section's name.
    Section* current = nullptr;
    // current stays null until the first header, so entries above any header are dropped.
    for (const QString& rawLine : TextDecoding::splitLines(text)) {
        const QStringView line = TextDecoding::trimmedOfControls(rawLine);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        // A line must both start with "[" and end with "]". "[Settings" alone becomes a valueless
        // entry of the current section, and "[]" names a section with an empty name.
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // A repeated header returns the existing section, so its entries join the earlier
            // ones. The pointer is taken fresh each time because appending a section can move the
            // others in the list.
            current = &sectionFor(TextDecoding::trimmedOfControls(line.mid(1, line.size() - 2)).toString());
            continue;
        }
        if (!current)
            continue;
        // Only the first "=" splits, so "Path=a=b" has the value "a=b"; the line "=x" gives an
        // entry with an empty name.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            current->entries.append({line.toString(), QString(), false});
        else
            current->entries.append({withoutTrailingBlanks(line.first(equals)).toString(),
                                     withoutLeadingBlanks(line.mid(equals + 1)).toString(), true});
    }
}

// Shared by every read and, through sectionFor, by every write; the first case-insensitive match
// wins.
const IniFile::Section* IniFile::findSection(const QString& name) const
{
    for (const Section& section : m_sections) {
        if (section.name.compare(name, Qt::CaseInsensitive) == 0)
            return &section;
    }
    return nullptr;
}

IniFile::Section& IniFile::sectionFor(const QString& name)
{
    // The object is not const here, so the section that findSection returns may be changed.
    if (const Section* existing = findSection(name))
        return const_cast<Section&>(*existing);
    // New sections go to the end, which keeps the order in which sections were first written.
    m_sections.append({name, {}});
    return m_sections.last();
}

bool IniFile::contains(const QString& section, const QString& name) const
{
    if (const Section* found = findSection(section)) {
        for (const Entry& entry : found->entries) {
            if (entry.name.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

QString IniFile::readString(const QString& section, const QString& name, const QString& fallback) const
{
    if (const Section* found = findSection(section)) {
        for (const Entry& entry : found->entries) {
            // An entry read from a line without "=" returns its empty value, not the fallback.
            if (entry.name.compare(name, Qt::CaseInsensitive) == 0)
                return entry.value;
        }
    }
    return fallback;
}

int IniFile::readInteger(const QString& section, const QString& name, int fallback) const
{
    // A missing entry reads as an empty string, which toInteger turns into the fallback.
    return toInteger(readString(section, name), fallback);
}

int IniFile::toInteger(const QString& text, int fallback)
{
    // The size check keeps "0x" alone out of the hex path; it then fails the digit scan and gives
    // the fallback. Hex takes no sign, so "-0x10" gives the fallback too.
    if (text.size() > 2 && text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        return hexInteger(QStringView(text).mid(2)).value_or(fallback);
    if (text.startsWith(QLatin1Char('$')))
        return hexInteger(QStringView(text).mid(1)).value_or(fallback);
    // Trace: "+42" gives digitsStart 1 and the value 42. "-" alone gives digitsStart equal to the
    // size and so the fallback. " 7" fails the digit scan.
    const qsizetype digitsStart = text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')) ? 1 : 0;
    if (digitsStart == text.size())
        return fallback;
    for (qsizetype i = digitsStart; i < text.size(); ++i) {
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return fallback;
    }
    // Every character is a digit by now, so only overflow can make toInt fail: "3000000000" gives
    // the fallback.
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : fallback;
}

void IniFile::writeString(const QString& section, const QString& name, const QString& value)
{
    Section& target = sectionFor(section);
    // Only the first matching entry changes. Giving it a value also turns a bare line into
    // "name=value".
    for (Entry& entry : target.entries) {
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0) {
            entry.value = value;
            entry.hasValue = true;
            return;
        }
    }
    target.entries.append({name, value, true});
}

void IniFile::writeInteger(const QString& section, const QString& name, int value)
{
    writeString(section, name, QString::number(value));
}

QByteArray IniFile::toBytes() const
{
    QString text;
    for (const Section& section : m_sections) {
        // Every section is written even when it has no entries, and each is followed by an empty
        // line.
        text += QLatin1Char('[') + section.name + QStringLiteral("]\r\n");
        for (const Entry& entry : section.entries)
            text += entry.hasValue ? entry.name + QLatin1Char('=') + entry.value + QStringLiteral("\r\n")
                                   : entry.name + QStringLiteral("\r\n");
        text += QStringLiteral("\r\n");
    }
    // The UTF-8 byte-order mark opens the bytes, so an empty store yields the mark alone.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

void IniFile::save() const
{
    // Settings are the user's own business: the file is for the user alone.
    writePrivateFileAtomically(m_fileName, toBytes());
}
