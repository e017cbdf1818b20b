#include "ExtractCommand.h"
#include "extract/protocol/WorkerProtocol.h"
#include "extract/worker/ConversionWorker.h"
#include "platform/FileNames.h"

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
    // The arguments keep every byte of the names they give (QCoreApplication::arguments() would not).
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(decodeFileName(argv[i]));
    return runExtractCommand(arguments, stdout, stderr);
}
