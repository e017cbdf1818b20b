/*
 * Loads PDFium once per process with dlopen, resolves the functions the program uses into a table,
 * and initialises the library. The handle and the table are kept in a static object that shuts the
 * library down when the process exits. load serialises its callers with a mutex and returns the
 * cached table after the first success. A failed load caches nothing, so the next call tries
 * again.
 */
#include "extract/PdfiumLibrary.h"

#include "platform/OsError.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <dlfcn.h>
#include <link.h>
#include <mutex>

namespace {

// PDFium calls this for document features it does not support; the program has no use for the notes.
struct UnsupportedFeatureInfo
{
    int version;
    void (*handler)(UnsupportedFeatureInfo* info, int type);
};
// The handler ignores every note. The object has static storage so that its address stays valid
// for as long as the library holds it.
UnsupportedFeatureInfo unsupportedFeatureInfo{1, [](UnsupportedFeatureInfo*, int) {}};

class LoadedLibrary
{
public:
    // The destructor does anything only after a successful load: it shuts the library down, then
    // unloads it.
    ~LoadedLibrary()
    {
        if (handle) {
            functions.FPDF_DestroyLibrary();
            dlclose(handle);
        }
    }

    void* handle = nullptr;
    PdfiumLibrary::Functions functions{};
};

// Destroyed at process exit, which shuts the library down then.
LoadedLibrary loaded;
std::mutex loadMutex;

template <typename Pointer> bool resolve(void* handle, const char* name, Pointer& pointer)
{
    pointer = reinterpret_cast<Pointer>(dlsym(handle, name));
    return pointer != nullptr;
}

} // namespace

const PdfiumLibrary::Functions& PdfiumLibrary::load(const QString& libraryPath)
{
    const std::lock_guard<std::mutex> lock(loadMutex);
    if (loaded.handle)
        return loaded.functions;

    const QString fileName = QFileInfo(libraryPath).fileName();
    // An existing path is loaded as given; otherwise the bare file name goes to the system's
    // library search.
    const bool inProgramFolder = QFileInfo::exists(libraryPath);
    // RTLD_NOW resolves the library's own dependencies at load time, so an incomplete install
    // fails here rather than during a conversion.
    void* handle = dlopen(QFile::encodeName(inProgramFolder ? libraryPath : fileName).constData(), RTLD_NOW | RTLD_LOCAL);
    // dlopen tells no error code: a library that is there but does not load counts as damaged, and one that
    // the system's search does not bring counts as missing.
    if (!handle)
        throw OsError(inProgramFolder ? ELIBBAD : ENOENT, QStringLiteral(".\n\n") + fileName);

    Functions f{};
    const char* missing = nullptr;
    auto need = [&](const char* name, auto& pointer) {
        // Only the first missing name is recorded; once one is missing, later lookups are skipped.
        if (!missing && !resolve(handle, name, pointer))
            missing = name;
    };
    need("FPDF_InitLibrary", f.FPDF_InitLibrary);
    need("FPDF_DestroyLibrary", f.FPDF_DestroyLibrary);
    need("FPDF_LoadMemDocument64", f.FPDF_LoadMemDocument64);
    need("FPDF_CloseDocument", f.FPDF_CloseDocument);
    need("FPDF_GetLastError", f.FPDF_GetLastError);
    need("FPDF_GetPageCount", f.FPDF_GetPageCount);
    need("FPDF_LoadPage", f.FPDF_LoadPage);
    need("FPDF_ClosePage", f.FPDF_ClosePage);
    need("FPDFText_LoadPage", f.FPDFText_LoadPage);
    need("FPDFText_ClosePage", f.FPDFText_ClosePage);
    need("FPDFText_CountChars", f.FPDFText_CountChars);
    need("FPDFText_GetText", f.FPDFText_GetText);
    // The handle is closed before throwing, so nothing stays loaded after the failure.
    if (missing) {
        dlclose(handle);
        throw Exception(QStringLiteral("Symbol \"%1\" was not found in %2").arg(QLatin1String(missing), fileName));
    }
    // These functions are optional: a missing one leaves its pointer null and is skipped below.
    resolve(handle, "FPDF_InitEmbeddedLibraries", f.FPDF_InitEmbeddedLibraries);
    resolve(handle, "FSDK_SetUnSpObjProcessHandler", f.FSDK_SetUnSpObjProcessHandler);

    link_map* map = nullptr;
    // The link map gives the folder of the file actually loaded, which for a search-found library
    // differs from libraryPath.
    if (f.FPDF_InitEmbeddedLibraries && dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name) {
        const QString folder = QFileInfo(QFile::decodeName(map->l_name)).absolutePath();
        f.FPDF_InitEmbeddedLibraries(QFile::encodeName(folder).constData());
    }
    f.FPDF_InitLibrary();
    if (f.FSDK_SetUnSpObjProcessHandler)
        f.FSDK_SetUnSpObjProcessHandler(&unsupportedFeatureInfo);

    // The handle is cached only after initialisation, so every earlier throw leaves the next call
    // to start over.
    loaded.handle = handle;
    loaded.functions = f;
    return loaded.functions;
}
