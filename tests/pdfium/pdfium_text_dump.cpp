// Prints the text of a PDF file the way the program's PDFium engine joins it, in UTF-8: pages
// without text before the first page with text add nothing, every later page adds CR CR and its
// text. Used by bench/pdfium/corpus_agreement.py to compare a libpdfium.so with the real PDFium.
//
// usage: pdfium_text_dump LIBPDFIUM FILE.pdf      exit status 2 and "error N" on stderr if loading fails

#include "pdfium/fpdf_api.h"

#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Casts the symbol's address to the function pointer type F; a symbol the library lacks gives
// null, which main checks.
template <typename F> F resolve(void* library, const char* name)
{
    return reinterpret_cast<F>(dlsym(library, name));
}

// Converts the first count UTF-16 units to UTF-8, joining surrogate pairs; a lone surrogate is
// encoded as a three-byte sequence as it stands.
void appendUtf8(std::string& out, const std::vector<unsigned short>& units, int count)
{
    for (int i = 0; i < count; ++i) {
        unsigned int c = units[i];
        // Only a high surrogate followed, within count, by a low one is joined; otherwise it falls
        // through as a single unit.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            // The pair 0xD83D 0xDCC4 gives 0x10000 + (0x3D << 10) + 0xC4 = 0x1F4C4, written below
            // as F0 9F 93 84.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s LIBPDFIUM FILE.pdf\n", argv[0]);
        return 1;
    }
    // RTLD_NOW resolves every symbol at load time, so a library with unmet dependencies fails here
    // and not in mid-run.
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    // decltype gives each pointer the signature that fpdf_api.h declares for the function of that
    // name.
    auto initLibrary = resolve<decltype(&FPDF_InitLibrary)>(library, "FPDF_InitLibrary");
    auto loadDocument = resolve<decltype(&FPDF_LoadMemDocument64)>(library, "FPDF_LoadMemDocument64");
    auto closeDocument = resolve<decltype(&FPDF_CloseDocument)>(library, "FPDF_CloseDocument");
    auto lastError = resolve<decltype(&FPDF_GetLastError)>(library, "FPDF_GetLastError");
    auto pageCount = resolve<decltype(&FPDF_GetPageCount)>(library, "FPDF_GetPageCount");
    auto loadPage = resolve<decltype(&FPDF_LoadPage)>(library, "FPDF_LoadPage");
    auto closePage = resolve<decltype(&FPDF_ClosePage)>(library, "FPDF_ClosePage");
    auto textLoadPage = resolve<decltype(&FPDFText_LoadPage)>(library, "FPDFText_LoadPage");
    auto textClosePage = resolve<decltype(&FPDFText_ClosePage)>(library, "FPDFText_ClosePage");
    auto countChars = resolve<decltype(&FPDFText_CountChars)>(library, "FPDFText_CountChars");
    auto getText = resolve<decltype(&FPDFText_GetText)>(library, "FPDFText_GetText");
    if (!initLibrary || !loadDocument || !closeDocument || !lastError || !pageCount || !loadPage || !closePage
        || !textLoadPage || !textClosePage || !countChars || !getText) {
        std::fprintf(stderr, "%s lacks a PDFium text function\n", argv[1]);
        return 1;
    }

    int fd = open(argv[2], O_RDONLY);
    struct stat info
    {
    };
    if (fd < 0 || fstat(fd, &info) != 0) {
        std::perror(argv[2]);
        return 1;
    }
    const size_t size = static_cast<size_t>(info.st_size);
    // mmap rejects a zero length, so an empty file reaches the loader as a null buffer of size 0.
    void* data = size ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : nullptr;
    // The mapping stays valid after its descriptor is closed.
    close(fd);
    if (data == MAP_FAILED)
        data = nullptr;

    initLibrary();
    FPDF_DOCUMENT document = loadDocument(data, size, nullptr);
    if (!document) {
        // Exit status 2 tells a load failure apart from status 1 for usage and library errors.
        std::fprintf(stderr, "error %lu\n", lastError());
        return 2;
    }
    std::string text;
    bool anyText = false;
    std::vector<unsigned short> units;
    const int pages = pageCount(document);
    for (int i = 0; i < pages; ++i) {
        // A page that fails to load counts as a page without text, but still gets its separator
        // below.
        FPDF_PAGE page = loadPage(document, i);
        std::string pageText;
        if (page) {
            if (FPDF_TEXTPAGE textPage = textLoadPage(page)) {
                const int count = countChars(textPage);
                if (count > 0) {
                    // FPDFText_GetText writes a terminating NUL and counts it, so the buffer holds
                    // count + 1 units and written - 1 drops it.
                    units.assign(static_cast<size_t>(count) + 1, 0);
                    const int written = getText(textPage, 0, count, units.data());
                    appendUtf8(pageText, units, written > 0 ? written - 1 : 0);
                }
                textClosePage(textPage);
            }
            closePage(page);
        }
        // For pages "", "A", "", "B" this gives "A\r\r\r\rB": leading empty pages add nothing,
        // later ones add only the separator.
        if (anyText)
            text += "\r\r";
        if (anyText || !pageText.empty()) {
            text += pageText;
            anyText = true;
        }
    }
    // The document is closed before the buffer it was loaded from is unmapped.
    closeDocument(document);
    if (data)
        munmap(data, size);
    // The bytes go out as they are, without a trailing newline.
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
