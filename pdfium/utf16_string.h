/* Strings handed out the way PDFium's C API hands them out: UTF-16LE with a NUL of two bytes. */
#ifndef QUILLORY_PDFIUM_UTF16_STRING_H
#define QUILLORY_PDFIUM_UTF16_STRING_H

/* Writes the UTF-8 `text` (NULL counts as empty) as UTF-16LE and its NUL when `buflen` bytes hold them all;
   returns the bytes the whole string needs. With `blankControls`, characters up to U+0020 become spaces. */
unsigned long standInWriteUtf16(const char *text, int blankControls, void *buffer, unsigned long buflen);

#endif
