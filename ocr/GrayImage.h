#pragma once

#include <vector>

// A picture of a page for OCR: 8-bit gray, one byte per pixel, rows `width` bytes long, top row first.
struct GrayImage
{
    int width = 0;
    int height = 0;
    // Dots per inch of the picture, which the recogniser needs to judge the size of the letters.
    int resolution = 0;
    std::vector<unsigned char> pixels;
};
