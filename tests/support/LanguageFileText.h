#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// The translations of a language file of the program: a few hundred words of real text in its language.
inline QString translations(const QString& file)
{
    QFile lines(file);
    EXPECT_TRUE(lines.open(QIODevice::ReadOnly)) << qPrintable(file);
    QString text;
    for (const QString& line : QString::fromUtf8(lines.readAll()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1Char('{')))
            text += line.section(QLatin1Char('}'), 1) + QLatin1Char('\n');
    return text;
}
