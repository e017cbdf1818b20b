#include "extract/engines/PdfiumEngine.h"
#include "extract/engines/XpdfEngine.h"
#include "extract/tools/ConsoleLog.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The Xpdf engine with the real pdftotext and the PDF library of the program folder: letters drawn inside a large
// circle (TeX's copyright sign, a circled R) come out as their signs, where pdftotext alone sets the circle and the
// letter apart, on lines of their own; circles that enclose nothing stay.
TEST(XpdfEnclosedSignsTest, CirclesAroundLettersAreTheirSigns)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("xpdf")));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils) is not installed";
    ASSERT_TRUE(QFile::link(pdftotext, dir.filePath(QStringLiteral("xpdf/pdftotext"))));
    TextConsoleLog log;
    PdfiumEngine pdfium(QStringLiteral(PDFIUM_LIBRARY));
    XpdfEngine xpdf(dir.filePath(QStringLiteral("xpdf")), dir.path() + QLatin1Char('/'), log, pdfium);

    const QString text = xpdf.convert(fixturePath("made/enclosed-letters.pdf"));
    const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const QStringList expected = {
        QString::fromUtf8("Copyright \u00A92000"),
        QString::fromUtf8("\u00A9 2024 Name"),
        QString::fromUtf8("Brand\u00AE"),
        QString::fromUtf8("x \u20DD c\u25EF"),
        QStringLiteral("\f"),
    };
    EXPECT_EQ(lines, expected) << text.toStdString();
}

} // namespace
