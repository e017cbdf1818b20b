// The OCR module: the functions of OcrModuleApi.h on Tesseract's C++ API and its image library, Leptonica.
#include "OcrModuleApi.h"

#include <allheaders.h>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>

struct QuilloryOcrReader
{
    tesseract::TessBaseAPI api;
    // Tesseract's orientation detection needs language data of its own (osd.traineddata, for the older engine's
    // classifier); without it pages are read as they lie.
    tesseract::TessBaseAPI orientation;
    bool findsOrientation = false;
    // The orientation data is loaded when first needed: most pages read upright at once, and of the readers of
    // several languages one detects the scripts.
    std::string dataFolder;
    bool orientationLoaded = false;
};

namespace {

// Tesseract's mean confidence in the words of a page, from 0 to 100, below which the page may lie turned: upright
// pages of print read at 90 or more, pages lying sideways or upside down at 30 to 40.
constexpr int kUprightConfidence = 60;

// Tesseract's own measure of how sure it is of a page's orientation, below which a page is read as it lies. Pages
// of a few lines, turned, come to 15 to 17; a page turned by mistake would be lost, one left turned reads badly.
constexpr float kTurnConfidence = 10.0f;

struct PixDeleter
{
    void operator()(Pix* pix) const { pixDestroy(&pix); }
};
using PixPointer = std::unique_ptr<Pix, PixDeleter>;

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

bool fileExists(const std::string& name)
{
    FILE* file = std::fopen(name.c_str(), "rb");
    if (file)
        std::fclose(file);
    return file != nullptr;
}

QuilloryOcrReader* create(const char* dataFolder, const char* languages)
{
    // Leptonica's warnings (a skew search that found no clear angle) are no news for the user and must not reach
    // the console between the program's text.
    setMsgSeverity(L_SEVERITY_NONE);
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
        reader->dataFolder = dataFolder;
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

// The picture as Leptonica's 8-bit gray image; null for no picture.
PixPointer grayPicture(const unsigned char* pixels, int width, int height, int stride, int resolution)
{
    if (!pixels || width <= 0 || height <= 0)
        return nullptr;
    PixPointer pix(pixCreate(width, height, 8));
    if (!pix)
        return pix;
    pixSetResolution(pix.get(), resolution, resolution);
    l_uint32* data = pixGetData(pix.get());
    const int words = pixGetWpl(pix.get());
    for (int y = 0; y < height; ++y) {
        l_uint32* line = data + size_t(y) * size_t(words);
        const unsigned char* row = pixels + size_t(y) * size_t(stride);
        for (int x = 0; x < width; ++x)
            SET_DATA_BYTE(line, x, row[x]);
    }
    return pix;
}

// Whether the reader can detect orientation and script, its data loaded on the first call.
bool findsOrientation(QuilloryOcrReader* reader)
{
    if (!reader->orientationLoaded) {
        reader->orientationLoaded = true;
        if (fileExists(reader->dataFolder + "/osd.traineddata")) {
            reader->findsOrientation =
                reader->orientation.Init(reader->dataFolder.c_str(), "osd", tesseract::OEM_TESSERACT_ONLY) == 0;
            reader->orientation.SetVariable("debug_file", "/dev/null");
        }
    }
    return reader->findsOrientation;
}

// How many quarter turns clockwise bring the picture upright, as far as Tesseract's orientation detection is sure
// of it; 0 when it is not.
int quarterTurnsToUpright(QuilloryOcrReader* reader, Pix* picture)
{
    if (!findsOrientation(reader))
        return 0;
    reader->orientation.SetImage(picture);
    int degrees = 0;
    float confidence = 0;
    const char* script = nullptr;
    float scriptConfidence = 0;
    // Fails on pages with too few letters to tell, which are read as they lie.
    const bool found = reader->orientation.DetectOrientationScript(&degrees, &confidence, &script, &scriptConfidence);
    reader->orientation.Clear();
    if (!found || confidence < kTurnConfidence)
        return 0;
    // The detection gives how far the picture is turned clockwise from upright.
    return (4 - degrees / 90) % 4;
}

// The picture turned back by the small angle of a page laid askew on a scanner, which Leptonica finds from the
// slope of its lines of text. Tesseract reads the lines of an askew page too, but cuts each of them out of the
// picture along with parts of the lines beside it.
PixPointer straightened(PixPointer picture, float& degrees)
{
    l_float32 angle = 0;
    l_float32 confidence = 0;
    PixPointer straight(pixFindSkewAndDeskew(picture.get(), 0, &angle, &confidence));
    // Leptonica turns the picture only when it is sure of the angle and the angle is worth a turn.
    degrees = straight && confidence >= 3.0f && std::fabs(angle) >= 0.1f ? angle : 0.0f;
    return straight ? std::move(straight) : std::move(picture);
}

bool hasWords(const char* text)
{
    for (; text && *text; ++text)
        if (!std::isspace(static_cast<unsigned char>(*text)))
            return true;
    return false;
}

// Reads the picture; the text, or null with *status set when the reading failed or was cancelled.
char* read(QuilloryOcrReader* reader, Pix* picture, int resolution, CancelCheck& check, int* status, int& confidence)
{
    tesseract::ETEXT_DESC monitor;
    monitor.cancel = &isCancelled;
    monitor.cancel_this = &check;
    reader->api.SetImage(picture);
    reader->api.SetSourceResolution(resolution);
    const int result = reader->api.Recognize(&monitor);
    char* text = nullptr;
    *status = kQuilloryOcrFailed;
    if (check.cancelled)
        *status = kQuilloryOcrCancelled;
    else if (result == 0 && (text = reader->api.GetUTF8Text()) != nullptr)
        *status = kQuilloryOcrDone;
    confidence = reader->api.MeanTextConf();
    reader->api.Clear();
    return text;
}

char* recognise(QuilloryOcrReader* reader, const unsigned char* pixels, int width, int height, int stride,
                int resolution, QuilloryOcrCancel cancel, void* user, int* status, QuilloryOcrNotes* notes)
{
    *status = kQuilloryOcrFailed;
    *notes = QuilloryOcrNotes{0, 0, 0.0f};
    if (!reader)
        return nullptr;
    try {
        PixPointer picture = grayPicture(pixels, width, height, stride, resolution);
        if (!picture)
            return nullptr;
        picture = straightened(std::move(picture), notes->skewDegrees);
        CancelCheck check{cancel, user};
        int confidence = 0;
        char* text = read(reader, picture.get(), resolution, check, status, confidence);
        notes->confidence = confidence;
        // Upright pages read with a high confidence and pay nothing more. A page that reads badly may lie
        // sideways or upside down, which the orientation detection tells; it then reads again upright.
        // A page where nothing was recognised (blank, or a picture) has no lines to turn either.
        if (*status != kQuilloryOcrDone || confidence >= kUprightConfidence || !hasWords(text))
            return text;
        const int quarterTurns = quarterTurnsToUpright(reader, picture.get());
        PixPointer turned(quarterTurns ? pixRotateOrth(picture.get(), quarterTurns) : nullptr);
        if (!turned)
            return text;
        float turnedSkew = 0;
        turned = straightened(std::move(turned), turnedSkew);
        int turnedStatus = kQuilloryOcrFailed;
        int turnedConfidence = 0;
        char* turnedText = read(reader, turned.get(), resolution, check, &turnedStatus, turnedConfidence);
        if (turnedStatus == kQuilloryOcrCancelled
            || (turnedStatus == kQuilloryOcrDone && turnedConfidence > confidence)) {
            delete[] text;
            *status = turnedStatus;
            *notes = QuilloryOcrNotes{turnedConfidence, quarterTurns, turnedSkew};
            return turnedText;
        }
        delete[] turnedText;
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

char* readWords(QuilloryOcrReader* reader, const unsigned char* pixels, int width, int height, int stride,
                int resolution, int* status)
{
    *status = kQuilloryOcrFailed;
    if (!reader)
        return nullptr;
    try {
        PixPointer picture = grayPicture(pixels, width, height, stride, resolution);
        if (!picture)
            return nullptr;
        reader->api.SetImage(picture.get());
        reader->api.SetSourceResolution(resolution);
        char* words = reader->api.Recognize(nullptr) == 0 ? reader->api.GetTSVText(0) : nullptr;
        reader->api.Clear();
        if (words)
            *status = kQuilloryOcrDone;
        return words;
    } catch (...) {
        reader->api.Clear();
        return nullptr;
    }
}

int detectScript(QuilloryOcrReader* reader, const unsigned char* pixels, int width, int height, int stride,
                 int resolution, char* script, int size)
{
    if (!reader || !script || size < 1)
        return 0;
    try {
        if (!findsOrientation(reader))
            return 0;
        PixPointer picture = grayPicture(pixels, width, height, stride, resolution);
        if (!picture)
            return 0;
        reader->orientation.SetImage(picture.get());
        reader->orientation.SetSourceResolution(resolution);
        int degrees = 0;
        float confidence = 0;
        const char* name = nullptr;
        float scriptConfidence = 0;
        const bool found = reader->orientation.DetectOrientationScript(&degrees, &confidence, &name, &scriptConfidence);
        reader->orientation.Clear();
        if (!found || !name)
            return 0;
        std::snprintf(script, size_t(size), "%s", name);
        return 1;
    } catch (...) {
        reader->orientation.Clear();
        return 0;
    }
}

const QuilloryOcrModule kModule{&create, &destroy, &recognise, &freeText, &readWords, &detectScript};

} // namespace

extern "C" __attribute__((visibility("default"))) const QuilloryOcrModule* quilloryOcrModule(void)
{
    return &kModule;
}
