#include "ocr/OcrLibrary.h"

#include "platform/Exception.h"

#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <dlfcn.h>
#include <mutex>

namespace {

std::mutex loadMutex;
const QuilloryOcrModule* loadedModule = nullptr;

} // namespace

const QuilloryOcrModule& loadOcrModule(const QString& modulePath)
{
    const std::lock_guard<std::mutex> lock(loadMutex);
    if (loadedModule)
        return *loadedModule;
    // The OpenMP runtime reads its limits once, when it is loaded with Tesseract.
    setenv("OMP_THREAD_LIMIT", "1", 1);
    void* handle = dlopen(QFile::encodeName(modulePath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        throw Exception(QStringLiteral("Cannot load the OCR module \"%1\": %2")
                            .arg(QFileInfo(modulePath).fileName(), QString::fromLocal8Bit(reason ? reason : "")));
    }
    using Entry = const QuilloryOcrModule* (*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(handle, "quilloryOcrModule"));
    const QuilloryOcrModule* module = entry ? entry() : nullptr;
    if (!module) {
        dlclose(handle);
        throw Exception(
            QStringLiteral("Symbol \"quilloryOcrModule\" was not found in %1").arg(QFileInfo(modulePath).fileName()));
    }
    // The module stays loaded for the rest of the run: readers may be kept until the program ends.
    loadedModule = module;
    return *loadedModule;
}
