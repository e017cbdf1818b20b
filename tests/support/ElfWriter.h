#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// Builds a minimal little-endian ELF file that holds the given sections (and its section-name table), so
// tests can hand the readers any section they like.
enum class ElfClass
{
    Elf32,
    Elf64
};
QByteArray makeElf(ElfClass elfClass, const QList<QPair<QByteArray, QByteArray>>& sections);
