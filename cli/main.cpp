#include "ExtractCommand.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    return runExtractCommand(QCoreApplication::arguments().mid(1), stdout, stderr);
}
