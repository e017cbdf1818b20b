#include "i18n/Translate.h"

QString Translate(const QString& text)
{
    // No language table is loaded yet: every text stays English.
    return text;
}
