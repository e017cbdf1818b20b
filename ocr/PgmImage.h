#pragma once

#include "ocr/GrayImage.h"

#include <QString>

// Reads a binary 8-bit PGM file ("P5"), as pdftoppm -gray writes it. Throws Exception when the file cannot
// be read or is not such a picture.
GrayImage readPgmFile(const QString& fileName, int resolution);
