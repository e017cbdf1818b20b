/*
 * Resolves fixture names against the build's fixture folder and prints QStrings readably in
 * GoogleTest failures.
 */
#include "support/Fixtures.h"

#include <QDir>

QString fixturePath(const char* name)
{
    return QDir(QStringLiteral(QUILLORY_FIXTURE_DIR)).filePath(QLatin1String(name));
}

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toUtf8().toStdString() << '"';
}
