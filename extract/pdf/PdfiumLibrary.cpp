/*
 * Loads the PDFium shared library once per process and gives back the table of its functions that
 * the rest of the program calls. The first call, under a mutex, opens the library and resolves
 * every required symbol, failing with the name of the first missing one. It then resolves the
 * optional symbols, leaving null where they are absent, and initialises the library; later calls
 * return the same table. The handle and table live in a file-scope object whose destructor
 * finalises and closes the library when the program ends, so the returned reference stays valid
 * until then.
 */
#include "extract/pdf/PdfiumLibrary.h"

#include "platform/OsError.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <dlfcn.h>
#include <link.h>
#include <mutex>

namespace {

// PDFium calls this for document features it does not support; the program has no use for the notes.
UNSUPPORT_INFO unsupportedFeatureInfo{1, [](UNSUPPORT_INFO*, int) {}};

// The library of the process, finalised and closed when the program ends.
struct LoadedLibrary
{
    // Only a finished load sets handle, so after a failed load or no load at all there is nothing
    // to finalise or close.
    ~LoadedLibrary()
    {
        if (handle) {
            functions.destroyLibrary();
            dlclose(handle);
        }
    }

    void* handle = nullptr;
    // Zero-filled until a load succeeds. Optional entries stay null when the library lacks them,
    // so callers test them before use.
    PdfiumLibrary::Functions functions{};
};

LoadedLibrary loaded;
// Guards the check and the whole load, so two threads' first calls open and initialise the library
// once.
std::mutex loadMutex;

// Looks a symbol up by name and stores it cast to the pointer's own type, null when it is not
// found. Returns whether it was found.
template <typename Pointer> bool resolve(void* handle, const char* name, Pointer& pointer)
{
    pointer = reinterpret_cast<Pointer>(dlsym(handle, name));
    return pointer != nullptr;
}

} // namespace

const PdfiumLibrary::Functions& PdfiumLibrary::load(const QString& libraryPath)
{
    const std::lock_guard<std::mutex> lock(loadMutex);
    // A loaded library is reused whatever path this call names.
    if (loaded.handle)
        return loaded.functions;

    // When the path exists, it is opened as given. Otherwise only its file name goes to dlopen,
    // for the system's search: for a missing /opt/app/libpdfium.so, dlopen gets libpdfium.so.
    const QString fileName = QFileInfo(libraryPath).fileName();
    const bool inProgramFolder = QFileInfo::exists(libraryPath);
    // RTLD_NOW makes unresolved dependencies fail here rather than at a first call, and RTLD_LOCAL
    // keeps the library's symbols out of the process's global namespace.
    void* handle =
        dlopen(QFile::encodeName(inProgramFolder ? libraryPath : fileName).constData(), RTLD_NOW | RTLD_LOCAL);
    // dlopen tells no error code: a library that is there but does not load counts as damaged, and one that
    // the system's search does not bring counts as missing.
    if (!handle)
        throw OsError(inProgramFolder ? ELIBBAD : ENOENT, QStringLiteral(".\n\n") + fileName);

    // Filled locally and copied into the shared object only at the end, so a throw below publishes
    // no partial table.
    Functions f{};
    const char* missing = nullptr;
    // Only the first failing name is recorded; once one is missing the rest are not looked up, so
    // the message names a single symbol.
    auto need = [&](const char* name, auto& pointer) {
        if (!missing && !resolve(handle, name, pointer))
            missing = name;
    };
    need("FPDF_InitLibrary", f.initLibrary);
    need("FPDF_DestroyLibrary", f.destroyLibrary);
    need("FPDF_LoadMemDocument64", f.loadMemDocument64);
    need("FPDF_CloseDocument", f.closeDocument);
    need("FPDF_GetLastError", f.getLastError);
    need("FPDF_GetPageCount", f.getPageCount);
    need("FPDF_LoadPage", f.loadPage);
    need("FPDF_ClosePage", f.closePage);
    need("FPDFText_LoadPage", f.textLoadPage);
    need("FPDFText_ClosePage", f.textClosePage);
    need("FPDFText_CountChars", f.textCountChars);
    need("FPDFText_GetText", f.textGetText);
    need("FPDFText_GetCharBox", f.textGetCharBox);
    need("FPDFText_GetFontSize", f.textGetFontSize);
    need("FPDFText_IsGenerated", f.textIsGenerated);
    need("FPDF_GetPageWidthF", f.getPageWidthF);
    need("FPDF_GetPageHeightF", f.getPageHeightF);
    need("FPDFBitmap_Create", f.bitmapCreate);
    need("FPDFBitmap_CreateEx", f.bitmapCreateEx);
    need("FPDFBitmap_FillRect", f.bitmapFillRect);
    need("FPDFBitmap_GetBuffer", f.bitmapGetBuffer);
    need("FPDFBitmap_GetWidth", f.bitmapGetWidth);
    need("FPDFBitmap_GetHeight", f.bitmapGetHeight);
    need("FPDFBitmap_GetStride", f.bitmapGetStride);
    need("FPDFBitmap_Destroy", f.bitmapDestroy);
    need("FPDF_RenderPageBitmap", f.renderPageBitmap);
    need("FPDF_PageToDevice", f.pageToDevice);
    need("FPDFPage_CountObjects", f.pageCountObjects);
    need("FPDFPage_GetObject", f.pageGetObject);
    need("FPDFPageObj_GetType", f.pageObjectGetType);
    need("FPDFPageObj_GetBounds", f.pageObjectGetBounds);
    need("FPDFDOC_InitFormFillEnvironment", f.initFormFillEnvironment);
    need("FPDFDOC_ExitFormFillEnvironment", f.exitFormFillEnvironment);
    need("FPDF_GetFormType", f.getFormType);
    need("FORM_OnAfterLoadPage", f.formOnAfterLoadPage);
    need("FORM_OnBeforeClosePage", f.formOnBeforeClosePage);
    need("FPDFPage_GetAnnotCount", f.pageGetAnnotCount);
    need("FPDFPage_GetAnnot", f.pageGetAnnot);
    need("FPDFPage_CloseAnnot", f.pageCloseAnnot);
    need("FPDFAnnot_GetSubtype", f.annotGetSubtype);
    need("FPDFAnnot_GetRect", f.annotGetRect);
    need("FPDFAnnot_GetStringValue", f.annotGetStringValue);
    need("FPDFAnnot_CountAttachmentPoints", f.annotCountAttachmentPoints);
    need("FPDFAnnot_GetAttachmentPoints", f.annotGetAttachmentPoints);
    need("FPDFAnnot_GetFormFieldName", f.annotGetFormFieldName);
    need("FPDFAnnot_GetFormFieldType", f.annotGetFormFieldType);
    need("FPDFAnnot_GetFormFieldValue", f.annotGetFormFieldValue);
    need("FPDFAnnot_IsChecked", f.annotIsChecked);
    need("FPDFAnnot_GetFormFieldExportValue", f.annotGetFormFieldExportValue);
    need("FPDFAnnot_GetOptionCount", f.annotGetOptionCount);
    need("FPDFAnnot_GetOptionLabel", f.annotGetOptionLabel);
    need("FPDFAnnot_IsOptionSelected", f.annotIsOptionSelected);
    need("FPDFLink_Enumerate", f.linkEnumerate);
    need("FPDFLink_GetAnnotRect", f.linkGetAnnotRect);
    need("FPDFLink_CountQuadPoints", f.linkCountQuadPoints);
    need("FPDFLink_GetQuadPoints", f.linkGetQuadPoints);
    need("FPDFLink_GetAction", f.linkGetAction);
    need("FPDFLink_GetDest", f.linkGetDest);
    need("FPDFAction_GetType", f.actionGetType);
    need("FPDFAction_GetURIPath", f.actionGetURIPath);
    need("FPDFText_GetBoundedText", f.textGetBoundedText);
    // Closing before the throw leaves nothing loaded, so a later call can try again.
    if (missing) {
        dlclose(handle);
        throw Exception(QStringLiteral("Symbol \"%1\" was not found in %2").arg(QLatin1String(missing), fileName));
    }
    // Optional entries, whose absence does not stop the load; each stays null where the library
    // lacks it.
    resolve(handle, "FPDF_InitEmbeddedLibraries", f.initEmbeddedLibraries);
    resolve(handle, "FSDK_SetUnSpObjProcessHandler", f.setUnsupportedObjectHandler);
    resolve(handle, "FPDFBookmark_GetFirstChild", f.bookmarkGetFirstChild);
    resolve(handle, "FPDFBookmark_GetNextSibling", f.bookmarkGetNextSibling);
    resolve(handle, "FPDFBookmark_GetTitle", f.bookmarkGetTitle);
    resolve(handle, "FPDFBookmark_GetDest", f.bookmarkGetDest);
    resolve(handle, "FPDFDest_GetDestPageIndex", f.destGetDestPageIndex);
    resolve(handle, "FPDFDest_GetLocationInPage", f.destGetLocationInPage);
    resolve(handle, "FPDF_StructTree_GetForPage", f.structTreeGetForPage);
    resolve(handle, "FPDF_StructTree_Close", f.structTreeClose);
    resolve(handle, "FPDF_StructTree_CountChildren", f.structTreeCountChildren);
    resolve(handle, "FPDF_StructTree_GetChildAtIndex", f.structTreeGetChildAtIndex);
    resolve(handle, "FPDF_StructElement_GetType", f.structElementGetType);
    resolve(handle, "FPDF_StructElement_GetAltText", f.structElementGetAltText);
    resolve(handle, "FPDF_StructElement_GetActualText", f.structElementGetActualText);
    resolve(handle, "FPDF_StructElement_CountChildren", f.structElementCountChildren);
    resolve(handle, "FPDF_StructElement_GetChildAtIndex", f.structElementGetChildAtIndex);
    resolve(handle, "FPDF_StructElement_GetMarkedContentIdAtIndex", f.structElementGetMarkedContentIdAtIndex);
    resolve(handle, "FPDFText_GetTextObject", f.textGetTextObject);
    resolve(handle, "FPDFPageObj_GetMarkedContentID", f.pageObjectGetMarkedContentID);
    resolve(handle, "FPDFPageObj_CountMarks", f.pageObjectCountMarks);
    resolve(handle, "FPDFPageObj_GetMark", f.pageObjectGetMark);
    resolve(handle, "FPDFPageObjMark_GetParamIntValue", f.pageObjectMarkGetParamIntValue);
    resolve(handle, "QuilloryPage_MayDrawImage", f.pageMayDrawImage);
    resolve(handle, "FPDFText_GetFontInfo", f.textGetFontInfo);
    resolve(handle, "FPDFText_GetFontWeight", f.textGetFontWeight);

    // The link map gives the path the loader actually used, so a library found by the system's
    // search still yields its real folder for the embedded-library set-up.
    link_map* map = nullptr;
    if (f.initEmbeddedLibraries && dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name) {
        const QString folder = QFileInfo(QFile::decodeName(map->l_name)).absolutePath();
        f.initEmbeddedLibraries(QFile::encodeName(folder).constData());
    }
    // Runs once per process, since later calls return at the handle check. The unsupported-feature
    // handler is installed only where the library offers the call.
    f.initLibrary();
    if (f.setUnsupportedObjectHandler)
        f.setUnsupportedObjectHandler(&unsupportedFeatureInfo);

    // Set last: only a load that got this far is reused by later calls and undone by the
    // destructor.
    loaded.handle = handle;
    loaded.functions = f;
    return loaded.functions;
}
