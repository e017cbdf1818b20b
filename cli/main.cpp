#include "ExtractCommand.h"
#include "extract/ConversionWorker.h"
#include "extract/WorkerProtocol.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    // The worker of a batch, started by the window or by this program itself.
    if (argc == 2 && std::strcmp(argv[1], WorkerProtocol::kWorkerOption) == 0) {
        QCoreApplication application(argc, argv);
        return runConversionWorker();
    }
    QCoreApplication application(argc, argv);
    return runExtractCommand(QCoreApplication::arguments().mid(1), stdout, stderr);
}
