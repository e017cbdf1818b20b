#pragma once

#include "extract/analysis/PageCharacter.h"

#include <QString>

#include <initializer_list>

// A run of text made for a test: characters 5 points wide from `left`, on `baseline`, 10 points high.
struct MadeRun
{
    const char* text;
    double left;
    double baseline;
};

// A page of the runs in the order given, each after the first following the line break the PDF library adds
// (CR LF, generated), as the library stores a page's lines.
template <typename Runs> PageCharacters madePage(const Runs& runs)
{
    PageCharacters page;
    for (const MadeRun& run : runs) {
        if (!page.empty()) {
            PageCharacter lineEnd = page.back();
            lineEnd.generated = true;
            for (const char unit : {'\r', '\n'}) {
                lineEnd.unit = QLatin1Char(unit);
                page.push_back(lineEnd);
            }
        }
        const QString text = QLatin1String(run.text);
        for (qsizetype i = 0; i < text.size(); ++i) {
            PageCharacter c;
            c.unit = text[i];
            c.left = run.left + 5.0 * double(i);
            c.right = c.left + 5;
            c.bottom = run.baseline - 2;
            c.top = run.baseline + 8;
            c.fontSize = 10;
            page.push_back(c);
        }
    }
    return page;
}

inline PageCharacters madePage(std::initializer_list<MadeRun> runs)
{
    return madePage<std::initializer_list<MadeRun>>(runs);
}
