/*
 * Reads one named section from a little-endian ELF file, using positioned reads only. FileReader
 * owns a read-only descriptor and keeps the errno of its last failure. readElfSection checks the
 * identification bytes, picks the 32- or 64-bit Layout, then reads the section header table, then
 * the section-name string table, and scans the headers for a name equal to sectionName. Sizes
 * taken from the file are checked against the two limits before they are read. A read that fails
 * with an errno returns that code; a short file or any mismatch gives ENODATA.
 */
#include "platform/ElfSection.h"

#include <QFile>

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Section tables and the version section are small; anything beyond these sizes is not a file we made.
constexpr quint64 kMaxTableBytes = 4 * 1024 * 1024;
constexpr quint64 kMaxSectionBytes = 16 * 1024 * 1024;

class FileReader
{
public:
    explicit FileReader(const QString& path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
        , m_error(m_fd < 0 ? errno : 0)
    {
    }
    ~FileReader()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    int error() const { return m_error; }

    // Reads exactly `size` bytes at `offset`; false when the file is shorter or the read fails.
    bool read(quint64 offset, quint64 size, QByteArray& out)
    {
        out.resize(static_cast<qsizetype>(size));
        quint64 done = 0;
        while (done < size) {
            // Reads loop until size bytes arrive, each at offset plus what is done; an interrupted
            // read is retried.
            const ssize_t n = ::pread(m_fd, out.data() + done, size - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                m_error = errno;
                return false;
            }
            // End of file before size bytes leaves m_error unchanged, so callers report ENODATA.
            if (n == 0)
                return false;
            done += static_cast<quint64>(n);
        }
        return true;
    }

private:
    int m_fd;
    int m_error;
};

quint64 readLittleEndian(const QByteArray& bytes, qsizetype offset, int width)
{
    quint64 value = 0;
    // Bytes combine from the highest down: 34 12 with width 2 give 0x1234.
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<quint8>(bytes[offset + i]);
    return value;
}

struct Layout
{
    bool is64;
    int headerSize() const { return is64 ? 64 : 52; }
    // Offsets of fields in the file header.
    int sectionTableOffset() const { return is64 ? 0x28 : 0x20; }
    // These are the standard offsets of the header's section entry size, section count and
    // name-table index, each two bytes wide.
    int sectionEntrySize() const { return is64 ? 0x3A : 0x2E; }
    int sectionCount() const { return is64 ? 0x3C : 0x30; }
    int sectionNamesIndex() const { return is64 ? 0x3E : 0x32; }
    int addressWidth() const { return is64 ? 8 : 4; }
    // Offsets of fields in a section header.
    int nameField() const { return 0; }
    int offsetField() const { return is64 ? 0x18 : 0x10; }
    int sizeField() const { return is64 ? 0x20 : 0x14; }
    // Entries at least this long hold every field that field() reads from them.
    int minEntrySize() const { return is64 ? 64 : 40; }
};

} // namespace

int readElfSection(const QString& path, const QByteArray& sectionName, QByteArray& contents)
{
    FileReader file(path);
    if (file.error())
        return file.error();

    QByteArray ident;
    if (!file.read(0, 16, ident))
        return file.error() ? file.error() : ENODATA;
    // Byte 4 is the class (1 for 32-bit, 2 for 64-bit) and byte 5 the data encoding, where only 1,
    // little-endian, is accepted.
    if (!ident.startsWith("\177ELF") || (ident[4] != 1 && ident[4] != 2) || ident[5] != 1)
        return ENODATA;
    const Layout layout{ident[4] == 2};

    QByteArray header;
    if (!file.read(0, static_cast<quint64>(layout.headerSize()), header))
        return file.error() ? file.error() : ENODATA;
    const quint64 tableOffset = readLittleEndian(header, layout.sectionTableOffset(), layout.addressWidth());
    const quint64 entrySize = readLittleEndian(header, layout.sectionEntrySize(), 2);
    const quint64 count = readLittleEndian(header, layout.sectionCount(), 2);
    const quint64 namesIndex = readLittleEndian(header, layout.sectionNamesIndex(), 2);
    // Entry size and count are both at most 0xFFFF, so their product cannot overflow before the 4
    // MiB check.
    if (tableOffset == 0 || count == 0 || namesIndex >= count || entrySize < static_cast<quint64>(layout.minEntrySize())
        || entrySize * count > kMaxTableBytes)
        return ENODATA;

    QByteArray table;
    if (!file.read(tableOffset, entrySize * count, table))
        return file.error() ? file.error() : ENODATA;
    auto field = [&](quint64 index, int offset, int width) {
        return readLittleEndian(table, static_cast<qsizetype>(index * entrySize) + offset, width);
    };

    const quint64 namesSize = field(namesIndex, layout.sizeField(), layout.addressWidth());
    if (namesSize > kMaxTableBytes)
        return ENODATA;
    QByteArray names;
    if (!file.read(field(namesIndex, layout.offsetField(), layout.addressWidth()), namesSize, names))
        return file.error() ? file.error() : ENODATA;

    for (quint64 i = 0; i < count; ++i) {
        const quint64 nameOffset = field(i, layout.nameField(), 4);
        // Name offsets outside the string table are skipped; a name with no NUL after it runs to
        // the end of the table.
        if (nameOffset >= namesSize)
            continue;
        const qsizetype end = names.indexOf('\0', static_cast<qsizetype>(nameOffset));
        const QByteArray name = names.mid(static_cast<qsizetype>(nameOffset),
                                          (end < 0 ? names.size() : end) - static_cast<qsizetype>(nameOffset));
        if (name != sectionName)
            continue;
        const quint64 size = field(i, layout.sizeField(), layout.addressWidth());
        // A section over 16 MiB ends the search with ENODATA rather than being read.
        if (size > kMaxSectionBytes)
            return ENODATA;
        if (!file.read(field(i, layout.offsetField(), layout.addressWidth()), size, contents))
            return file.error() ? file.error() : ENODATA;
        // The first section with a matching name is the one returned.
        return 0;
    }
    return ENODATA;
}
