#include "extract/analysis/CodePageReading.h"
#include "support/Fixtures.h"
#include "support/LanguageFileText.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The text as a font that draws the code page's letters at its codes gives it to a reader that takes the codes
// for Latin-1.
QString readAsLatin1(const QString& text, EightBitCodePage codePage)
{
    QString out = text;
    for (QChar& c : out)
        for (int byte = 0x80; byte <= 0xFF; ++byte)
            if (c.unicode() >= 0x80 && characterOfByte(codePage, byte) == c)
                c = QChar(char16_t(byte));
    return out;
}

const char* const kRussian =
    "Благодарности. Эта книга написана для тех, кто впервые садится за набор статей и книг. В ней рассказано о "
    "том, как устроен документ, как набирать формулы и таблицы, и что делать, если что-то пошло не так. "
    "Ёлка стоит в углу комнаты, № 5.";
const char* const kUkrainian = "Частини слів з одного рядка в інший слід переносити за складами. Українська мова "
                               "має свої правила, і їх треба знати, щоб писати грамотно.";

// Words of 8-bit Cyrillic fonts read as Latin-1 come back as the Cyrillic they are, in the code page they were set
// in; Latin words beside them stay.
TEST(CodePageReadingTest, ReadsMisreadCyrillicInItsCodePage)
{
    const QString russian = QString::fromUtf8(kRussian);
    const QString ukrainian = QString::fromUtf8(kUkrainian);
    const QString withLatin = QString::fromUtf8("Система LaTeX (версия 2e) набирает текст; французское слово "
                                                "«été» значит лето. ")
        + russian;
    const struct
    {
        QString misread;
        QString expected;
        EightBitCodePage codePage;
    } cases[] = {
        // The misreadings a reader gives, spelt out: Windows-1251 and KOI8-R.
        {QString::fromUtf8("Áëàãîäàðíîñòè çà ïîìîùü â ðàáîòå íàä ýòîé êíèãîé è çà âñå çàìå÷àíèÿ"),
         QString::fromUtf8("Благодарности за помощь в работе над этой книгой и за все замечания"),
         EightBitCodePage::Windows1251},
        {QString::fromUtf8("ðÒÉ×ÅÔ, ÍÉÒ! üÔÏ ÔÅËÓÔ × ËÏÄÉÒÏ×ËÅ ëïé-8, ËÏÔÏÒÕÀ ÞÉÔÁÀÔ ËÁË ÌÁÔÉÎÉÃÕ."),
         QString::fromUtf8("Привет, мир! Это текст в кодировке КОИ-8, которую читают как латиницу."),
         EightBitCodePage::Koi8R},
        {readAsLatin1(russian, EightBitCodePage::Windows1251), russian, EightBitCodePage::Windows1251},
        {readAsLatin1(russian, EightBitCodePage::Koi8R), russian, EightBitCodePage::Koi8R},
        {readAsLatin1(ukrainian, EightBitCodePage::Windows1251), ukrainian, EightBitCodePage::Windows1251},
        {readAsLatin1(withLatin, EightBitCodePage::Windows1251), withLatin, EightBitCodePage::Windows1251},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(misreadCodePage(c.misread), c.codePage) << qPrintable(c.misread);
        EXPECT_EQ(withCodePageReread(c.misread), c.expected);
    }
}

// Text in Latin-1 letters stays as it is, also where it is dense with accents or sets whole words of them
// (Icelandic "á", "í", "þú") or lone ones; so does Cyrillic that needs no reading, and a misread word or two too few
// to tell.
TEST(CodePageReadingTest, KeepsTextThatReadsAsItIs)
{
    QStringList texts{
        QString::fromUtf8("À propos de l'été : où êtes-vous allés ? Déjà à la fenêtre, l'élève répète à "
                          "l'aîné qu'il préfère les crêpes et le gâteau à la crème brûlée."),
        QString::fromUtf8("Über Größe und Güte: Die Bäume im Süden blühen früh, während die Flüsse im Nordöstlichen "
                          "Gebirge noch lange gefroren sind. Straße, Ärger, Öl, Übung."),
        QString::fromUtf8("¿Qué año es? ¡Él está aquí! La niña comió piñas en el jardín, y su mamá dijo que sí, "
                          "aún más tarde, después de la canción."),
        QString::fromUtf8("Það er gott að búa á Íslandi, þótt veðrið sé oft kalt á veturna. Ég á heima í "
                          "Reykjavík og þú býrð í Kópavogi; við hittumst á kaffihúsi í miðbænum."),
        QString::fromUtf8("ÉTÉ À PARIS : LES ÉLÈVES DÉJÀ PARTIS, LA FÊTE CONTINUE À L'ÎLE SAINT-LOUIS, OÙ L'ON "
                          "DÎNE TARD."),
        // A table of letters with accents, and products, whose letters and signs stand alone.
        QString::fromUtf8("à è á é í ó ú ï ò ü ç\nà è á é í ó ú ï ò ü ç\nTable 2: Specific Occitan characters"),
        QString::fromUtf8("2 × 3 = 6; 3 × 4 = 12; 4 × 5 = 20; 5 × 6 = 30; 6 × 7 = 42; 7 × 8 = 56; 8 × 9 = 72; "
                          "9 × 10 = 90; 10 × 11 = 110; 11 × 12 = 132; 12 × 13 = 156; 13 × 14 = 182."),
        QString::fromUtf8(kRussian),
        QString::fromUtf8("Ïðèâåò, ìèð"),
    };
    const QDir languages(QStringLiteral(LANGUAGES_DIR));
    for (const QString& file : languages.entryList({QStringLiteral("*.lang.txt")}, QDir::Files))
        texts << translations(languages.filePath(file));
    for (const QString& text : texts) {
        EXPECT_EQ(misreadCodePage(text), std::nullopt) << qPrintable(text.left(80));
        EXPECT_EQ(withCodePageReread(text), text);
    }
}

} // namespace
