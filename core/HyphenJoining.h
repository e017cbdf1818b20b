#pragma once

#include <QString>
#include <QStringView>

// Books and manuals split long words at line ends ("environ-" / "ment"). With the choice on, each file's text
// gets such words back whole before it joins the editor.
//
// A line that ends in a hyphen (U+002D, U+2010 or a soft hyphen) directly after a letter, followed by a line
// that starts with a lower-case letter, is joined: the start of the next line up to its first space moves up
// to the hyphen, the spaces after it go, and a next line that is left empty goes with its line break. The
// other line breaks stay as the engine gave them (CR LF, LF, CR or U+2028).
//
// The hyphen goes too, unless the same text tells that it belongs to the word: "user-" / "level" stays
// "user-level" when the text has "user-level" more often than "userlevel"; a first half that has a hyphen
// already ("on-the-", "--with-") or is an abbreviation ("OS-") keeps it; and when the text has the word in
// neither form, it keeps it when both halves are words of the text ("network-" / "mounted"). A soft hyphen
// always goes. Words are compared without regard to letter case.
//
// PDFium marks such line ends with U+FFFE, but for every hyphen between two letters, compounds such as
// "FAA-approved" included, so the mark tells no more than the text does; the PDFium engine gives the mark back
// as a hyphen and a line break (extract/pdf/PdfDocument), and the marked places are judged like all others.
QString joinHyphenatedWords(QStringView text);
