// The program's worker with faults of its own, for the batch's tests: a PDF whose name starts with "abort"
// makes it abort before converting, and one whose name starts with "stall" makes it wait in the middle of the
// file until it is ended.
#include "extract/worker/ConversionWorker.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    WorkerHooks hooks;
    hooks.fileStarting = [](const QString& file) {
        if (QFileInfo(file).fileName().startsWith(QLatin1String("abort"))) {
            // A crash, without a core file.
            const rlimit none = {0, 0};
            ::setrlimit(RLIMIT_CORE, &none);
            std::abort();
        }
    };
    hooks.pageDone = [](const QString& file, int, int) {
        if (QFileInfo(file).fileName().startsWith(QLatin1String("stall"))) {
            for (;;)
                ::pause();
        }
    };
    return runConversionWorker(hooks);
}
