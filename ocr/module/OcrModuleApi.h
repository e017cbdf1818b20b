/* The interface of the OCR module, libquillory-ocr.so, which holds the program's use of Tesseract. The
   program loads it at run time instead of linking Tesseract, so that OMP_THREAD_LIMIT is set before the
   OpenMP runtime under Tesseract reads it while loading: Tesseract's own threads would otherwise compete
   with the program's one recognition thread per core. */
#ifndef QUILLORY_OCR_MODULE_API_H
#define QUILLORY_OCR_MODULE_API_H

#ifdef __cplusplus
extern "C" {
#endif

/* One recognition engine with its language data loaded; used by one thread at a time. */
typedef struct QuilloryOcrReader QuilloryOcrReader;

/* Asked now and then during a recognition; a value other than 0 stops it. */
typedef int (*QuilloryOcrCancel)(void* user);

enum
{
    kQuilloryOcrDone = 0,
    kQuilloryOcrFailed = 1,
    kQuilloryOcrCancelled = 2
};

/* What a recognition found out about the picture besides its text. */
typedef struct QuilloryOcrNotes
{
    /* Tesseract's mean confidence in the words read, 0 to 100. */
    int confidence;
    /* The quarter turns clockwise the picture was given to read it upright. */
    int quarterTurns;
    /* The angle in degrees the picture was turned to straighten its lines; 0 when it was not. */
    float skewDegrees;
} QuilloryOcrNotes;

typedef struct QuilloryOcrModule
{
    /* dataFolder holds the *.traineddata files; languages are their names joined by "+". Returns NULL
       when the data cannot be loaded. */
    QuilloryOcrReader* (*create)(const char* dataFolder, const char* languages);
    void (*destroy)(QuilloryOcrReader* reader);
    /* Recognises an 8-bit gray image, rows `stride` bytes apart, scanned at `resolution` dots per inch. A page
       laid askew is straightened first, and one that reads badly is read again turned upright when it lies
       sideways or upside down (with osd.traineddata in the data folder).
       Returns the text in UTF-8 (lines ended by "\n", paragraphs by an empty line), to be given to
       freeText, and sets *status to one of kQuilloryOcr*; NULL unless the status is kQuilloryOcrDone. *notes
       tells what was done to read it. */
    char* (*recognise)(QuilloryOcrReader* reader, const unsigned char* pixels, int width, int height, int stride,
                       int resolution, QuilloryOcrCancel cancel, void* user, int* status, QuilloryOcrNotes* notes);
    void (*freeText)(char* text);
    /* Recognises the picture as it lies, neither turned nor straightened, and gives where its words stand:
       Tesseract's TSV rows (level, page, block, paragraph, line, word, left, top, width, height, confidence,
       text), to be given to freeText; NULL with *status set when the reading failed. */
    char* (*readWords)(QuilloryOcrReader* reader, const unsigned char* pixels, int width, int height, int stride,
                       int resolution, int* status);
    /* Names the script of the picture's letters as Tesseract's script detection does ("Latin", "Arabic"), in
       `script`, at most `size` bytes with the closing NUL. Returns 0 when it cannot tell: too few letters, or no
       osd.traineddata in the data folder. */
    int (*detectScript)(QuilloryOcrReader* reader, const unsigned char* pixels, int width, int height, int stride,
                        int resolution, char* script, int size);
} QuilloryOcrModule;

/* The module's one exported function. */
const QuilloryOcrModule* quilloryOcrModule(void);

#ifdef __cplusplus
}
#endif

#endif
