// Prints the text of a PDF file the way the program's PDFium engine joins it, in UTF-8: pages
// without text before the first page with text add nothing, every later page adds CR CR and its
// text. Used by bench/pdfium/corpus_agreement.sh to compare a libpdfium.so with the real PDFium.
//
// usage: pdfium_text_dump LIBPDFIUM FILE.pdf      exit status 2 and "error N" on stderr if loading fails

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using InitLibrary = void (*)();
using LoadMemDocument64 = void *(*)(const void *, size_t, const char *);
using CloseDocument = void (*)(void *);
using GetLastError = unsigned long (*)();
using GetPageCount = int (*)(void *);
using LoadPage = void *(*)(void *, int);
using ClosePage = void (*)(void *);
using TextLoadPage = void *(*)(void *);
using TextClosePage = void (*)(void *);
using TextCountChars = int (*)(void *);
using TextGetText = int (*)(void *, int, int, unsigned short *);

template <typename F>
F resolve(void *library, const char *name)
{
    return reinterpret_cast<F>(dlsym(library, name));
}

void appendUtf8(std::string &out, const std::vector<unsigned short> &units, int count)
{
    for (int i = 0; i < count; ++i) {
        unsigned int c = units[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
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

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s LIBPDFIUM FILE.pdf\n", argv[0]);
        return 1;
    }
    void *library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    auto initLibrary = resolve<InitLibrary>(library, "FPDF_InitLibrary");
    auto loadDocument = resolve<LoadMemDocument64>(library, "FPDF_LoadMemDocument64");
    auto closeDocument = resolve<CloseDocument>(library, "FPDF_CloseDocument");
    auto lastError = resolve<GetLastError>(library, "FPDF_GetLastError");
    auto pageCount = resolve<GetPageCount>(library, "FPDF_GetPageCount");
    auto loadPage = resolve<LoadPage>(library, "FPDF_LoadPage");
    auto closePage = resolve<ClosePage>(library, "FPDF_ClosePage");
    auto textLoadPage = resolve<TextLoadPage>(library, "FPDFText_LoadPage");
    auto textClosePage = resolve<TextClosePage>(library, "FPDFText_ClosePage");
    auto countChars = resolve<TextCountChars>(library, "FPDFText_CountChars");
    auto getText = resolve<TextGetText>(library, "FPDFText_GetText");
    if (!initLibrary || !loadDocument || !closeDocument || !lastError || !pageCount || !loadPage || !closePage
        || !textLoadPage || !textClosePage || !countChars || !getText) {
        std::fprintf(stderr, "%s lacks a PDFium text function\n", argv[1]);
        return 1;
    }

    int fd = open(argv[2], O_RDONLY);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0) {
        std::perror(argv[2]);
        return 1;
    }
    const size_t size = static_cast<size_t>(info.st_size);
    void *data = size ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : nullptr;
    close(fd);
    if (data == MAP_FAILED)
        data = nullptr;

    initLibrary();
    void *document = loadDocument(data, size, nullptr);
    if (!document) {
        std::fprintf(stderr, "error %lu\n", lastError());
        return 2;
    }
    std::string text;
    bool anyText = false;
    std::vector<unsigned short> units;
    const int pages = pageCount(document);
    for (int i = 0; i < pages; ++i) {
        void *page = loadPage(document, i);
        std::string pageText;
        if (page) {
            if (void *textPage = textLoadPage(page)) {
                const int count = countChars(textPage);
                if (count > 0) {
                    units.assign(static_cast<size_t>(count) + 1, 0);
                    const int written = getText(textPage, 0, count, units.data());
                    appendUtf8(pageText, units, written > 0 ? written - 1 : 0);
                }
                textClosePage(textPage);
            }
            closePage(page);
        }
        if (anyText)
            text += "\r\r";
        if (anyText || !pageText.empty()) {
            text += pageText;
            anyText = true;
        }
    }
    closeDocument(document);
    if (data)
        munmap(data, size);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
