/*
 * Checks how OCR text is matched to a language. likeliestLanguage takes a text, the candidate
 * codes of one script and the language the text was read in, and returns one code. plainWord folds
 * a single word to the form in which words are compared. The first test runs a table of lines
 * through likeliestLanguage, and the second runs a table of words through plainWord.
 */
#include "ocr/LanguageByWords.h"

#include <gtest/gtest.h>

namespace {

// Candidate lists of three-letter codes. The cases below hold references to these lists, so they
// are defined at namespace level and live as long as the table.
const QStringList kLatin{QStringLiteral("deu"), QStringLiteral("eng"), QStringLiteral("fra"), QStringLiteral("ita"),
                         QStringLiteral("por"), QStringLiteral("spa"), QStringLiteral("tur")};
const QStringList kArabic{QStringLiteral("ara"), QStringLiteral("fas")};

// A few lines as OCR gives them, often in the wrong language of the script: German read as English loses its
// umlauts, Persian read as Arabic gets Arabic's yeh and kaf. The language the text speaks for wins over the one it
// was read in; too few common words leave the reading's own.
TEST(LanguageByWordsTest, TheCommonWordsTellTheLanguage)
{
    const struct
    {
        const char* text;
        // A reference, so the case table depends on kLatin or kArabic outliving it.
        const QStringList& candidates;
        // The language the text was read in. The expectations show it is kept when the words point
        // nowhere else, as for the figure caption and the empty text.
        const char* readIn;
        const char* expected;
    } cases[] = {
        {"Sei X eine Menge. Eine Abbildung d heifft Metrik, wenn gilt: fur alle x ist d(x,y) nicht negativ und "
         "die Dreiecksungleichung",
         kLatin, "eng", "deu"},
        {"The function returns the value of the argument and it is used by the other parts of this package.", kLatin,
         "deu", "eng"},
        {"La commande \\section place le titre dans la table des matieres et il est possible de changer son "
         "style.",
         kLatin, "eng", "fra"},
        {"El paquete permite escribir los acentos de una manera mas sencilla y se puede usar con el estilo del "
         "documento.",
         kLatin, "eng", "spa"},
        {"O programa nao compila o pacote se as dependencias de compilacao nao estao instaladas, e mostra uma "
         "mensagem para o utilizador.",
         kLatin, "eng", "por"},
        {"Vim e un editore di testi, compatibile con Vi. Puo essere usato per editare qualsiasi file di testo e "
         "della sintassi del programma.",
         kLatin, "eng", "ita"},
        {"Bu belge LaTeX ile yazilmis bir kitap icin hazirlandi ve her bolum daha sonra ayni sekilde "
         "derlenebilir.",
         kLatin, "eng", "tur"},
        {"هنا توضع المقدمة في هذا الكتاب الذي يدعم الكتابة باللغة العربية على نظام التشغيل من خلال الحزمة", kArabic,
         "fas", "ara"},
        {"اين راهنما براي استفاده از بسته است كه در آن مراجع فارسي را با استفاده از اين سبك مي توان نوشت", kArabic,
         "ara", "fas"},
        {"Figure 3.2 x = 12.5 cm", kLatin, "tur", "tur"},
        {"", kArabic, "ara", "ara"},
    };
    // Each failure prints its text, so the output names the broken case.
    for (const auto& c : cases)
        EXPECT_EQ(likeliestLanguage(QString::fromUtf8(c.text), c.candidates, QLatin1String(c.readIn)),
                  QLatin1String(c.expected))
            << c.text;
}

// Turkish dotted and dotless i both fold to plain i. Variant Arabic-script letters fold to one
// form, so Persian and Arabic spellings of a word compare equal.
TEST(LanguageByWordsTest, WordsAreMatchedWithoutCaseAccentsOrLetterForms)
{
    const struct
    {
        const char* word;
        // The folded form, which is lowercase and has no accents.
        const char* plain;
    } cases[] = {
        {"Für", "fur"},   {"ÉTÉ", "ete"}, {"için", "icin"}, {"İÇİN", "icin"}, {"ıçın", "icin"},
        {"براى", "براي"}, {"كه", "كه"},   {"که", "كه"},     {"إلى", "الي"},   {"آن", "ان"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plainWord(QString::fromUtf8(c.word)), QString::fromUtf8(c.plain)) << c.word;
}

} // namespace
