// The OCR module: the functions of OcrModuleApi.h on Tesseract's C++ API.
#include "OcrModuleApi.h"

#include <new>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>

struct QuilloryOcrReader
{
    tesseract::TessBaseAPI api;
};

namespace {

struct CancelCheck
{
    QuilloryOcrCancel cancel;
    void* user;
    bool cancelled = false;
};

bool isCancelled(void* data, int)
{
    auto* check = static_cast<CancelCheck*>(data);
    if (!check->cancelled && check->cancel && check->cancel(check->user))
        check->cancelled = true;
    return check->cancelled;
}

QuilloryOcrReader* create(const char* dataFolder, const char* languages)
{
    auto* reader = new (std::nothrow) QuilloryOcrReader;
    if (!reader)
        return nullptr;
    try {
        // Only the neural network recogniser: it is the more accurate one, and every language file has it.
        if (reader->api.Init(dataFolder, languages, tesseract::OEM_LSTM_ONLY) != 0) {
            delete reader;
            return nullptr;
        }
        reader->api.SetPageSegMode(tesseract::PSM_AUTO);
        // The program's output is the text; Tesseract's notes about the page must not reach the console.
        reader->api.SetVariable("debug_file", "/dev/null");
        return reader;
    } catch (...) {
        delete reader;
        return nullptr;
    }
}

void destroy(QuilloryOcrReader* reader)
{
    delete reader;
}

char* recognise(QuilloryOcrReader* reader, const unsigned char* pixels, int width, int height, int stride,
                int resolution, QuilloryOcrCancel cancel, void* user, int* status)
{
    *status = kQuilloryOcrFailed;
    if (!reader || !pixels || width <= 0 || height <= 0)
        return nullptr;
    try {
        CancelCheck check{cancel, user};
        tesseract::ETEXT_DESC monitor;
        monitor.cancel = &isCancelled;
        monitor.cancel_this = &check;
        reader->api.SetImage(pixels, width, height, 1, stride);
        reader->api.SetSourceResolution(resolution);
        const int result = reader->api.Recognize(&monitor);
        char* text = nullptr;
        if (check.cancelled)
            *status = kQuilloryOcrCancelled;
        else if (result == 0 && (text = reader->api.GetUTF8Text()) != nullptr)
            *status = kQuilloryOcrDone;
        reader->api.Clear();
        return text;
    } catch (...) {
        reader->api.Clear();
        return nullptr;
    }
}

void freeText(char* text)
{
    delete[] text;
}

const QuilloryOcrModule kModule{&create, &destroy, &recognise, &freeText};

} // namespace

extern "C" __attribute__((visibility("default"))) const QuilloryOcrModule* quilloryOcrModule(void)
{
    return &kModule;
}
