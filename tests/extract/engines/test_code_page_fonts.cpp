#include "extract/analysis/EightBitCodePage.h"
#include "extract/engines/PdfiumEngine.h"
#include "extract/engines/XpdfEngine.h"
#include "extract/tools/ConsoleLog.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <string>
#include <vector>

// Text set in a Type 3 font whose glyph names are Latin-1 ("Agrave" for the code 0xC0) while its glyphs stand for
// the letters of a Cyrillic code page, as the older Cyrillic fonts of TeX are made: every reader gives its text as
// Latin-1. Both engines read it in its code page, and text that really is Latin-1 in such a font stays.

namespace {

// The glyph names of the codes 0xC0 to 0xFF in Latin-1.
const char* const kUpperLatinNames[64] = {
    "Agrave", "Aacute", "Acircumflex", "Atilde",      "Adieresis",   "Aring",  "AE",          "Ccedilla",
    "Egrave", "Eacute", "Ecircumflex", "Edieresis",   "Igrave",      "Iacute", "Icircumflex", "Idieresis",
    "Eth",    "Ntilde", "Ograve",      "Oacute",      "Ocircumflex", "Otilde", "Odieresis",   "multiply",
    "Oslash", "Ugrave", "Uacute",      "Ucircumflex", "Udieresis",   "Yacute", "Thorn",       "germandbls",
    "agrave", "aacute", "acircumflex", "atilde",      "adieresis",   "aring",  "ae",          "ccedilla",
    "egrave", "eacute", "ecircumflex", "edieresis",   "igrave",      "iacute", "icircumflex", "idieresis",
    "eth",    "ntilde", "ograve",      "oacute",      "ocircumflex", "otilde", "odieresis",   "divide",
    "oslash", "ugrave", "uacute",      "ucircumflex", "udieresis",   "yacute", "thorn",       "ydieresis"};

// The glyph name of a code of the font: Latin-1's, for the codes the texts below use.
std::string glyphName(int code)
{
    static const std::vector<std::pair<int, const char*>> signs = {
        {' ', "space"},        {'.', "period"},         {',', "comma"},           {'-', "hyphen"},
        {':', "colon"},        {';', "semicolon"},      {'!', "exclam"},          {'?', "question"},
        {'\'', "quotesingle"}, {'(', "parenleft"},      {')', "parenright"},      {0xA1, "exclamdown"},
        {0xA3, "sterling"},    {0xB3, "threesuperior"}, {0xA8, "dieresis"},       {0xAB, "guillemotleft"},
        {0xB8, "cedilla"},     {0xB9, "onesuperior"},   {0xBB, "guillemotright"}, {0xBF, "questiondown"}};
    static const char* const digits[10] = {"zero", "one", "two",   "three", "four",
                                           "five", "six", "seven", "eight", "nine"};
    if ((code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z'))
        return std::string(1, char(code));
    if (code >= '0' && code <= '9')
        return digits[code - '0'];
    if (code >= 0xC0)
        return kUpperLatinNames[code - 0xC0];
    for (const auto& [sign, name] : signs)
        if (sign == code)
            return name;
    return "g" + std::to_string(code);
}

std::string pdfOf(const std::vector<std::string>& objects)
{
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const size_t offset : offsets) {
        char line[21];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

std::string streamOf(const std::string& content)
{
    return "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream";
}

// A page of the lines, each a string of the font's codes (one byte a character), set in a Type 3 font whose every
// glyph is a box: the readers take the text from the glyph names alone.
std::string type3Page(const std::vector<QByteArray>& lines)
{
    std::string content = "BT /F1 10 Tf 12 TL 50 760 Td\n";
    for (const QByteArray& line : lines)
        content += "<" + line.toHex().toStdString() + "> ' \n";
    content += "ET";
    std::string differences = "32";
    std::string charProcs;
    std::string widths;
    for (int code = 32; code <= 255; ++code) {
        differences += " /" + glyphName(code);
        charProcs += "/" + glyphName(code) + " 6 0 R ";
        widths += code == ' ' ? "250 " : "500 ";
    }
    return pdfOf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 "
        "0 R >>",
        streamOf(content),
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 500 700] /FontMatrix [0.001 0 0 0.001 0 0] /FirstChar 32 "
        "/LastChar 255 /Widths ["
            + widths + "] /Encoding << /Type /Encoding /Differences [" + differences + "] >> /CharProcs << " + charProcs
            + ">> /Resources << >> >>",
        streamOf("500 0 50 0 450 700 d1 50 0 400 700 re f"),
    });
}

// The font's codes of a text: the code page's bytes of its Cyrillic letters, or its Latin-1 bytes.
QByteArray codesOf(const QString& text, std::optional<EightBitCodePage> codePage)
{
    QByteArray codes;
    for (const QChar c : text) {
        int code = c.unicode() < 0x100 ? c.unicode() : -1;
        for (int byte = 0x80; codePage && code < 0 && byte <= 0xFF; ++byte)
            if (characterOfByte(*codePage, byte) == c)
                code = byte;
        codes += char(code);
    }
    return codes;
}

// The engine's text with its line breaks and spaces made single spaces, as the texts below are compared.
QString words(const QString& text)
{
    return text.simplified();
}

TEST(CodePageFontsTest, BothEnginesReadMisreadCyrillicInItsCodePageAndKeepLatin1)
{
    const QStringList russian = {
        QString::fromUtf8("Благодарности. Эта книга написана для тех, кто впервые"),
        QString::fromUtf8("садится за набор статей и книг. В ней рассказано о том,"),
        QString::fromUtf8("как устроен документ, как набирать формулы и таблицы,"),
        QString::fromUtf8("и что делать, если что-то пошло не так. Ёлка."),
    };
    const QStringList latin = {
        QString::fromUtf8("À propos de l'été : où êtes-vous allés ? Déjà à la fenêtre,"),
        QString::fromUtf8("l'élève répète qu'il préfère la crème brûlée. Über Größe und"),
        QString::fromUtf8("Güte: die Bäume im Süden blühen früh. ¿Qué año es? ¡Él está"),
        QString::fromUtf8("aquí! La niña comió piñas en el jardín, y su mamá dijo que sí."),
    };
    const struct
    {
        const char* name;
        QStringList text;
        std::optional<EightBitCodePage> codePage;
    } cases[] = {
        {"windows-1251", russian, EightBitCodePage::Windows1251},
        {"koi8-r", russian, EightBitCodePage::Koi8R},
        {"latin-1", latin, std::nullopt},
    };

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("xpdf")));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils) is not installed";
    ASSERT_TRUE(QFile::link(pdftotext, dir.filePath(QStringLiteral("xpdf/pdftotext"))));
    TextConsoleLog log;
    PdfiumEngine pdfium(QStringLiteral(PDFIUM_LIBRARY));
    XpdfEngine xpdf(dir.filePath(QStringLiteral("xpdf")), dir.path() + QLatin1Char('/'), log, pdfium);
    for (const auto& c : cases) {
        std::vector<QByteArray> lines;
        for (const QString& line : c.text)
            lines.push_back(codesOf(line, c.codePage));
        const QString file = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        QFile pdf(file);
        ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
        const std::string bytes = type3Page(lines);
        pdf.write(bytes.data(), qint64(bytes.size()));
        pdf.close();
        const QString expected = c.text.join(QLatin1Char(' '));
        EXPECT_EQ(words(pdfium.convert(file)), expected) << c.name;
        EXPECT_EQ(words(xpdf.convert(file)), expected) << c.name;
    }
}

} // namespace
