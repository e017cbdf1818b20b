/*
 * Builds a small little-endian ELF file in memory from a list of named sections. makeElf adds a
 * section-name table as the last section, copies every section's bytes back to back after the ELF
 * header and records each one's offset and size. It then writes the 8-byte-aligned section header
 * table and fills in the header fields that point to it. putLittleEndian writes every number in
 * place, so each field must already exist as zero bytes.
 */
#include "ElfWriter.h"

namespace {

// Writes the low width bytes of value at offset, least significant first; 0x1234 with width 2
// becomes 34 12. The bytes must already lie inside the array.
void putLittleEndian(QByteArray& bytes, qsizetype offset, quint64 value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

QByteArray makeElf(ElfClass elfClass, const QList<QPair<QByteArray, QByteArray>>& sections)
{
    const bool is64 = elfClass == ElfClass::Elf64;
    // The ELF header is 64 or 52 bytes long and each section header entry 64 or 40, for 64-bit and
    // 32-bit files.
    const int headerSize = is64 ? 64 : 52;
    const int entrySize = is64 ? 64 : 40;
    const int word = is64 ? 8 : 4;

    // Section 0 is the null section; the names table comes last.
    QList<QPair<QByteArray, QByteArray>> all = sections;
    // The leading NUL gives the null section the empty name at offset 0; for one section ".text"
    // the table is "\0.text\0.shstrtab\0" with offsets 0, 1 and 7.
    QByteArray names("\0", 1);
    QList<quint32> nameOffsets{0};
    for (const auto& section : all) {
        nameOffsets.append(static_cast<quint32>(names.size()));
        names += section.first + '\0';
    }
    nameOffsets.append(static_cast<quint32>(names.size()));
    names += QByteArray(".shstrtab") + '\0';
    all.append({".shstrtab", names});

    QByteArray file(headerSize, '\0');
    // The {0, 0} entry stands for the null section, so index i of placed matches index i of
    // nameOffsets.
    QList<QPair<quint64, quint64>> placed{{0, 0}};
    for (const auto& section : all) {
        placed.append({static_cast<quint64>(file.size()), static_cast<quint64>(section.second.size())});
        file += section.second;
    }
    // Pads the file so the section header table starts on an 8-byte boundary.
    while (file.size() % 8)
        file += '\0';
    const quint64 tableOffset = static_cast<quint64>(file.size());
    const int count = static_cast<int>(placed.size());
    QByteArray table(entrySize * count, '\0');
    // Entry 0 stays all zeros as the null section; the last entry is the names table, so it is
    // typed as a string table.
    for (int i = 1; i < count; ++i) {
        const qsizetype base = static_cast<qsizetype>(i) * entrySize;
        putLittleEndian(table, base, nameOffsets[i], 4);
        putLittleEndian(table, base + 4, i == count - 1 ? 3 : 1, 4); // SHT_STRTAB or SHT_PROGBITS
        putLittleEndian(table, base + (is64 ? 0x18 : 0x10), placed[i].first, word);
        putLittleEndian(table, base + (is64 ? 0x20 : 0x14), placed[i].second, word);
    }
    file += table;

    file[0] = 0x7f;
    file[1] = 'E';
    file[2] = 'L';
    file[3] = 'F';
    file[4] = is64 ? 2 : 1;
    file[5] = 1; // little-endian
    file[6] = 1;
    putLittleEndian(file, 16, 2, 2);             // executable
    putLittleEndian(file, 18, is64 ? 62 : 3, 2); // x86-64 or i386
    putLittleEndian(file, 20, 1, 4);
    // Stores e_shoff, the table's offset, in a field whose position and width depend on the class.
    putLittleEndian(file, is64 ? 0x28 : 0x20, tableOffset, word);
    putLittleEndian(file, is64 ? 0x34 : 0x28, static_cast<quint64>(headerSize), 2);
    putLittleEndian(file, is64 ? 0x3A : 0x2E, static_cast<quint64>(entrySize), 2);
    putLittleEndian(file, is64 ? 0x3C : 0x30, static_cast<quint64>(count), 2);
    // e_shstrndx is count - 1, the index of the names table appended last.
    putLittleEndian(file, is64 ? 0x3E : 0x32, static_cast<quint64>(count - 1), 2);
    return file;
}
