/* The part of PDFium's public C API that the program uses, declared with PDFium's own types and
   signatures. The program's engine takes its function types from here, the stand-in library is
   compiled against these declarations, and the tests call the library through them, so none of
   them can drift from the others. Only this folder is on the include path of the code that uses
   the API; the stand-in's sources beside it stay private to the library. */
#ifndef QUILLORY_PDFIUM_FPDF_API_H
#define QUILLORY_PDFIUM_FPDF_API_H

#include <stddef.h>

/* A function is exported only while the library itself is built; everywhere else the
   declarations are plain. */
#if defined(FPDF_IMPLEMENTATION)
#define FPDF_EXPORT __attribute__((visibility("default")))
#else
#define FPDF_EXPORT
#endif
/* PDFium's calling convention differs from the default only on 32-bit Windows. */
#define FPDF_CALLCONV

#ifdef __cplusplus
extern "C" {
#endif

/* Handles are pointers to incomplete structures, so that a page cannot be passed for a document. */
typedef struct fpdf_document_t__ *FPDF_DOCUMENT;
typedef struct fpdf_page_t__ *FPDF_PAGE;
typedef struct fpdf_textpage_t__ *FPDF_TEXTPAGE;
typedef struct fpdf_bitmap_t__ *FPDF_BITMAP;

typedef int FPDF_BOOL;
typedef unsigned long FPDF_DWORD;
/* A string of bytes, NUL-terminated. */
typedef const char *FPDF_BYTESTRING;
/* UTF-16 code units in the machine's byte order. */
typedef unsigned short FPDF_WCHAR;
typedef const unsigned short *FPDF_WIDESTRING;

/* The codes FPDF_GetLastError gives. */
#define FPDF_ERR_SUCCESS 0
#define FPDF_ERR_UNKNOWN 1
#define FPDF_ERR_FILE 2
#define FPDF_ERR_FORMAT 3
#define FPDF_ERR_PASSWORD 4
#define FPDF_ERR_SECURITY 5
#define FPDF_ERR_PAGE 6

typedef enum { FPDF_RENDERERTYPE_AGG = 0, FPDF_RENDERERTYPE_SKIA = 1 } FPDF_RENDERER_TYPE;

typedef struct FPDF_LIBRARY_CONFIG_ {
    int version;
    const char **m_pUserFontPaths;
    void *m_pIsolate;
    unsigned int m_v8EmbedderSlot;
    void *m_pPlatform;
    FPDF_RENDERER_TYPE m_RendererType;
} FPDF_LIBRARY_CONFIG;

/* Told about every document feature the library does not support. */
typedef struct _UNSUPPORT_INFO {
    int version;
    void (*FSDK_UnSupport_Handler)(struct _UNSUPPORT_INFO *pThis, int nType);
} UNSUPPORT_INFO;

FPDF_EXPORT void FPDF_CALLCONV FPDF_InitLibrary(void);
FPDF_EXPORT void FPDF_CALLCONV FPDF_InitLibraryWithConfig(const FPDF_LIBRARY_CONFIG *config);
FPDF_EXPORT void FPDF_CALLCONV FPDF_DestroyLibrary(void);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FSDK_SetUnSpObjProcessHandler(UNSUPPORT_INFO *unsp_info);

/* Not in PDFium's own headers: builds of PDFium that carry a JavaScript engine export it so that
   the engine finds its data files, and need it before FPDF_InitLibrary. The stand-in has no such
   data and does not define it; the program calls it only where a library exports it. */
FPDF_EXPORT void FPDF_CALLCONV FPDF_InitEmbeddedLibraries(const char *resourcePath);

/* The buffer must stay unchanged until the document is closed: the library reads it in place. */
FPDF_EXPORT FPDF_DOCUMENT FPDF_CALLCONV FPDF_LoadMemDocument64(const void *data_buf, size_t size,
                                                               FPDF_BYTESTRING password);
FPDF_EXPORT void FPDF_CALLCONV FPDF_CloseDocument(FPDF_DOCUMENT document);
/* The reason the last load of this thread failed, one of FPDF_ERR_*. */
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDF_GetLastError(void);
FPDF_EXPORT int FPDF_CALLCONV FPDF_GetPageCount(FPDF_DOCUMENT document);
FPDF_EXPORT FPDF_PAGE FPDF_CALLCONV FPDF_LoadPage(FPDF_DOCUMENT document, int page_index);
FPDF_EXPORT void FPDF_CALLCONV FPDF_ClosePage(FPDF_PAGE page);

FPDF_EXPORT FPDF_TEXTPAGE FPDF_CALLCONV FPDFText_LoadPage(FPDF_PAGE page);
FPDF_EXPORT void FPDF_CALLCONV FPDFText_ClosePage(FPDF_TEXTPAGE text_page);
/* The number of UTF-16 code units of the page's text, or -1 for a null text page. */
FPDF_EXPORT int FPDF_CALLCONV FPDFText_CountChars(FPDF_TEXTPAGE text_page);
/* Writes at most `count` units from `start_index` and a NUL after them; returns the units written,
   the NUL included, or 0 when the arguments are refused. */
FPDF_EXPORT int FPDF_CALLCONV FPDFText_GetText(FPDF_TEXTPAGE text_page, int start_index, int count,
                                               unsigned short *result);

/* The characters of the page text, by index (a UTF-16 code unit each). Positions are in PDF user space: the
   page's own coordinates before its rotation, y upwards. Out of bounds, the functions return 0 (-1 for
   FPDFText_IsGenerated) and leave their out parameters as they are. */
typedef struct _FS_RECTF_ {
    float left;
    float top;
    float right;
    float bottom;
} FS_RECTF;
FPDF_EXPORT unsigned int FPDF_CALLCONV FPDFText_GetUnicode(FPDF_TEXTPAGE text_page, int index);
/* 1 for a character the text page added itself (a space at a word gap, a line break), 0 for one of the page. */
FPDF_EXPORT int FPDF_CALLCONV FPDFText_IsGenerated(FPDF_TEXTPAGE text_page, int index);
/* The font size in points. */
FPDF_EXPORT double FPDF_CALLCONV FPDFText_GetFontSize(FPDF_TEXTPAGE text_page, int index);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFText_GetCharBox(FPDF_TEXTPAGE text_page, int index, double *left, double *right,
                                                        double *bottom, double *top);
/* The box of the glyph's whole height, from the font's descent to its ascent. */
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFText_GetLooseCharBox(FPDF_TEXTPAGE text_page, int index, FS_RECTF *rect);
/* Where the glyph stands on its baseline. */
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFText_GetCharOrigin(FPDF_TEXTPAGE text_page, int index, double *x, double *y);
/* The font of a character: its name in UTF-8 (without a subset's prefix) copied to buffer when it fits in
   buflen bytes, the flags of its font descriptor (FixedPitch 1, Serif 2, Italic 64, ForceBold 262144) in flags;
   returns the name's length with its NUL, 0 for a character without a font. */
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFText_GetFontInfo(FPDF_TEXTPAGE text_page, int index, void *buffer,
                                                             unsigned long buflen, int *flags);
/* The weight of a character's font, 400 normal and 700 bold; -1 for a character without a font. */
FPDF_EXPORT int FPDF_CALLCONV FPDFText_GetFontWeight(FPDF_TEXTPAGE text_page, int index);

/* The size of the page in points (1/72 inch), its rotation applied. */
FPDF_EXPORT float FPDF_CALLCONV FPDF_GetPageWidthF(FPDF_PAGE page);
FPDF_EXPORT float FPDF_CALLCONV FPDF_GetPageHeightF(FPDF_PAGE page);

/* Where a point of PDF user space lands on a bitmap that FPDF_RenderPageBitmap draws with the same start, size and
   rotation, in whole pixels. */
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDF_PageToDevice(FPDF_PAGE page, int start_x, int start_y, int size_x, int size_y,
                                                      int rotate, double page_x, double page_y, int *device_x,
                                                      int *device_y);

/* The objects of a page's content, in the order it draws them. */
typedef struct fpdf_pageobject_t__ *FPDF_PAGEOBJECT;
#define FPDF_PAGEOBJ_UNKNOWN 0
#define FPDF_PAGEOBJ_TEXT 1
#define FPDF_PAGEOBJ_PATH 2
#define FPDF_PAGEOBJ_IMAGE 3
#define FPDF_PAGEOBJ_SHADING 4
#define FPDF_PAGEOBJ_FORM 5
/* The number of objects, or -1 for a null page. */
FPDF_EXPORT int FPDF_CALLCONV FPDFPage_CountObjects(FPDF_PAGE page);
/* The object at `index`, owned by the page; NULL out of bounds. */
FPDF_EXPORT FPDF_PAGEOBJECT FPDF_CALLCONV FPDFPage_GetObject(FPDF_PAGE page, int index);
/* One of FPDF_PAGEOBJ_*. */
FPDF_EXPORT int FPDF_CALLCONV FPDFPageObj_GetType(FPDF_PAGEOBJECT page_object);
/* The object's bounding box in PDF user space. */
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPageObj_GetBounds(FPDF_PAGEOBJECT page_object, float *left, float *bottom,
                                                          float *right, float *top);

/* The pixel formats of a bitmap: 8-bit gray, 24-bit BGR, 32-bit BGR with an unused fourth byte, and
   32-bit BGR with alpha (not premultiplied). */
#define FPDFBitmap_Unknown 0
#define FPDFBitmap_Gray 1
#define FPDFBitmap_BGR 2
#define FPDFBitmap_BGRx 3
#define FPDFBitmap_BGRA 4

/* The flags of FPDF_RenderPageBitmap. */
#define FPDF_ANNOT 0x01
#define FPDF_LCD_TEXT 0x02
#define FPDF_NO_NATIVETEXT 0x04
#define FPDF_GRAYSCALE 0x08
#define FPDF_DEBUG_INFO 0x80
#define FPDF_NO_CATCH 0x100
#define FPDF_RENDER_LIMITEDIMAGECACHE 0x200
#define FPDF_RENDER_FORCEHALFTONE 0x400
#define FPDF_PRINTING 0x800
#define FPDF_RENDER_NO_SMOOTHTEXT 0x1000
#define FPDF_RENDER_NO_SMOOTHIMAGE 0x2000
#define FPDF_RENDER_NO_SMOOTHPATH 0x4000
#define FPDF_REVERSE_BYTE_ORDER 0x10
#define FPDF_CONVERT_FILL_TO_STROKE 0x20

/* A BGRA bitmap when `alpha` is not 0, otherwise BGRx; NULL when memory runs out. */
FPDF_EXPORT FPDF_BITMAP FPDF_CALLCONV FPDFBitmap_Create(int width, int height, int alpha);
/* A bitmap of one of the FPDFBitmap_* formats. With `first_scan` the bitmap uses the caller's buffer of
   rows `stride` bytes apart, which must outlive it; without it the library allocates the rows. */
FPDF_EXPORT FPDF_BITMAP FPDF_CALLCONV FPDFBitmap_CreateEx(int width, int height, int format, void *first_scan,
                                                          int stride);
/* Fills a rectangle with `color`, 0xAARRGGBB. Returns 0 for a null bitmap. */
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFBitmap_FillRect(FPDF_BITMAP bitmap, int left, int top, int width, int height,
                                                        FPDF_DWORD color);
FPDF_EXPORT void *FPDF_CALLCONV FPDFBitmap_GetBuffer(FPDF_BITMAP bitmap);
FPDF_EXPORT int FPDF_CALLCONV FPDFBitmap_GetWidth(FPDF_BITMAP bitmap);
FPDF_EXPORT int FPDF_CALLCONV FPDFBitmap_GetHeight(FPDF_BITMAP bitmap);
FPDF_EXPORT int FPDF_CALLCONV FPDFBitmap_GetStride(FPDF_BITMAP bitmap);
FPDF_EXPORT void FPDF_CALLCONV FPDFBitmap_Destroy(FPDF_BITMAP bitmap);
/* Draws the page over the bitmap's contents, scaled to size_x by size_y pixels at (start_x, start_y) and
   turned clockwise by `rotate` quarter turns (0 to 3). */
FPDF_EXPORT void FPDF_CALLCONV FPDF_RenderPageBitmap(FPDF_BITMAP bitmap, FPDF_PAGE page, int start_x, int start_y,
                                                     int size_x, int size_y, int rotate, int flags);

/* The document's outline, its destinations, and the tags of a page: its structure tree and the marked content its
   characters are drawn in. Strings come as UTF-16LE with a NUL of two bytes; the functions return the length in
   bytes the whole string needs and write it only when `buflen` holds it. Bookmarks and destinations are owned by
   the document, elements by their tree. */
typedef struct fpdf_bookmark_t__ *FPDF_BOOKMARK;
typedef struct fpdf_dest_t__ *FPDF_DEST;
typedef struct fpdf_structtree_t__ *FPDF_STRUCTTREE;
typedef struct fpdf_structelement_t__ *FPDF_STRUCTELEMENT;
typedef float FS_FLOAT;

/* The first child of `bookmark`, or the first top-level bookmark for NULL. The caller guards against outlines
   that loop. */
FPDF_EXPORT FPDF_BOOKMARK FPDF_CALLCONV FPDFBookmark_GetFirstChild(FPDF_DOCUMENT document, FPDF_BOOKMARK bookmark);
FPDF_EXPORT FPDF_BOOKMARK FPDF_CALLCONV FPDFBookmark_GetNextSibling(FPDF_DOCUMENT document, FPDF_BOOKMARK bookmark);
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFBookmark_GetTitle(FPDF_BOOKMARK bookmark, void *buffer,
                                                              unsigned long buflen);
/* The bookmark's destination, its own or its GoTo action's; NULL when it has none. */
FPDF_EXPORT FPDF_DEST FPDF_CALLCONV FPDFBookmark_GetDest(FPDF_DOCUMENT document, FPDF_BOOKMARK bookmark);
/* The page index from 0, or -1. */
FPDF_EXPORT int FPDF_CALLCONV FPDFDest_GetDestPageIndex(FPDF_DOCUMENT document, FPDF_DEST dest);
/* The point the destination shows, in PDF user space, and its zoom, each where the destination gives it. */
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFDest_GetLocationInPage(FPDF_DEST dest, FPDF_BOOL *hasXVal, FPDF_BOOL *hasYVal,
                                                               FPDF_BOOL *hasZoomVal, FS_FLOAT *x, FS_FLOAT *y,
                                                               FS_FLOAT *zoom);

/* The elements of the structure tree that hold content of the page, with their ancestors. A child index may
   give NULL: a child that holds nothing of the page, or a piece of content rather than an element. */
FPDF_EXPORT FPDF_STRUCTTREE FPDF_CALLCONV FPDF_StructTree_GetForPage(FPDF_PAGE page);
FPDF_EXPORT void FPDF_CALLCONV FPDF_StructTree_Close(FPDF_STRUCTTREE struct_tree);
FPDF_EXPORT int FPDF_CALLCONV FPDF_StructTree_CountChildren(FPDF_STRUCTTREE struct_tree);
FPDF_EXPORT FPDF_STRUCTELEMENT FPDF_CALLCONV FPDF_StructTree_GetChildAtIndex(FPDF_STRUCTTREE struct_tree, int index);
/* The element's type, mapped through the document's role map. */
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDF_StructElement_GetType(FPDF_STRUCTELEMENT struct_element, void *buffer,
                                                                   unsigned long buflen);
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDF_StructElement_GetAltText(FPDF_STRUCTELEMENT struct_element, void *buffer,
                                                                      unsigned long buflen);
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDF_StructElement_GetActualText(FPDF_STRUCTELEMENT struct_element,
                                                                         void *buffer, unsigned long buflen);
FPDF_EXPORT int FPDF_CALLCONV FPDF_StructElement_CountChildren(FPDF_STRUCTELEMENT struct_element);
FPDF_EXPORT FPDF_STRUCTELEMENT FPDF_CALLCONV FPDF_StructElement_GetChildAtIndex(FPDF_STRUCTELEMENT struct_element,
                                                                                int index);
/* The marked content of a child that is a piece of content, or -1. */
FPDF_EXPORT int FPDF_CALLCONV FPDF_StructElement_GetChildMarkedContentID(FPDF_STRUCTELEMENT struct_element, int index);
/* NULL for an element at the top of the tree. */
FPDF_EXPORT FPDF_STRUCTELEMENT FPDF_CALLCONV FPDF_StructElement_GetParent(FPDF_STRUCTELEMENT struct_element);
/* The marked content of an element whose only child is one, or -1. */
FPDF_EXPORT int FPDF_CALLCONV FPDF_StructElement_GetMarkedContentID(FPDF_STRUCTELEMENT struct_element);
/* The number of the element's children (pieces of content and elements alike), or -1; and the marked content of
   the child at `index`, or -1 for a child that is none. */
FPDF_EXPORT int FPDF_CALLCONV FPDF_StructElement_GetMarkedContentIdCount(FPDF_STRUCTELEMENT struct_element);
FPDF_EXPORT int FPDF_CALLCONV FPDF_StructElement_GetMarkedContentIdAtIndex(FPDF_STRUCTELEMENT struct_element,
                                                                           int index);

/* The text object that draws the character at `index` of the text page, owned by the page; NULL for a character
   the text page added. */
FPDF_EXPORT FPDF_PAGEOBJECT FPDF_CALLCONV FPDFText_GetTextObject(FPDF_TEXTPAGE text_page, int index);
/* The marked content the object is drawn in (the outermost that has one), or -1. */
FPDF_EXPORT int FPDF_CALLCONV FPDFPageObj_GetMarkedContentID(FPDF_PAGEOBJECT page_object);
/* The marked-content sequences the object is drawn in, the outermost at index 0. */
typedef struct fpdf_pageobjectmark_t__ *FPDF_PAGEOBJECTMARK;
FPDF_EXPORT int FPDF_CALLCONV FPDFPageObj_CountMarks(FPDF_PAGEOBJECT page_object);
FPDF_EXPORT FPDF_PAGEOBJECTMARK FPDF_CALLCONV FPDFPageObj_GetMark(FPDF_PAGEOBJECT page_object, unsigned long index);
/* The sequence's tag; `out_buflen` gets the bytes it needs. */
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPageObjMark_GetName(FPDF_PAGEOBJECTMARK mark, void *buffer,
                                                            unsigned long buflen, unsigned long *out_buflen);
/* An integer of the sequence's properties, such as its "MCID". */
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPageObjMark_GetParamIntValue(FPDF_PAGEOBJECTMARK mark, FPDF_BYTESTRING key,
                                                                     int *out_value);
/* The library's own call, outside PDFium's API, which has none like it (a real PDFium lacks it, and its callers
   then run the page): whether the page's content (index from 0) may draw an image of at least min_width by
   min_height pixels, told from its resources and its content's bytes without running it. 1 when it may or cannot
   be told, 0 when it cannot. */
FPDF_EXPORT int FPDF_CALLCONV QuilloryPage_MayDrawImage(FPDF_DOCUMENT document, int page_index, int min_width,
                                                        int min_height);

/* Annotations, form fields and links (fpdf_annot.h, fpdf_formfill.h, fpdf_doc.h). Strings come back as PDFium
   gives them: UTF-16LE with a terminating NUL, the return value the bytes the whole string needs, written only when
   `buflen` holds them. Annotations and links are handles of the page; an annotation is closed by its caller. */
typedef struct fpdf_annotation_t__ *FPDF_ANNOTATION;
typedef struct fpdf_form_handle_t__ *FPDF_FORMHANDLE;
typedef struct fpdf_link_t__ *FPDF_LINK;
typedef struct fpdf_action_t__ *FPDF_ACTION;
typedef int FPDF_ANNOTATION_SUBTYPE;

#define FPDF_ANNOT_UNKNOWN 0
#define FPDF_ANNOT_TEXT 1
#define FPDF_ANNOT_LINK 2
#define FPDF_ANNOT_FREETEXT 3
#define FPDF_ANNOT_LINE 4
#define FPDF_ANNOT_SQUARE 5
#define FPDF_ANNOT_CIRCLE 6
#define FPDF_ANNOT_POLYGON 7
#define FPDF_ANNOT_POLYLINE 8
#define FPDF_ANNOT_HIGHLIGHT 9
#define FPDF_ANNOT_UNDERLINE 10
#define FPDF_ANNOT_SQUIGGLY 11
#define FPDF_ANNOT_STRIKEOUT 12
#define FPDF_ANNOT_STAMP 13
#define FPDF_ANNOT_CARET 14
#define FPDF_ANNOT_INK 15
#define FPDF_ANNOT_POPUP 16
#define FPDF_ANNOT_FILEATTACHMENT 17
#define FPDF_ANNOT_SOUND 18
#define FPDF_ANNOT_MOVIE 19
#define FPDF_ANNOT_WIDGET 20
#define FPDF_ANNOT_SCREEN 21
#define FPDF_ANNOT_PRINTERMARK 22
#define FPDF_ANNOT_TRAPNET 23
#define FPDF_ANNOT_WATERMARK 24
#define FPDF_ANNOT_THREED 25
#define FPDF_ANNOT_RICHMEDIA 26
#define FPDF_ANNOT_XFAWIDGET 27
#define FPDF_ANNOT_REDACT 28

#define FPDF_FORMFIELD_UNKNOWN 0
#define FPDF_FORMFIELD_PUSHBUTTON 1
#define FPDF_FORMFIELD_CHECKBOX 2
#define FPDF_FORMFIELD_RADIOBUTTON 3
#define FPDF_FORMFIELD_COMBOBOX 4
#define FPDF_FORMFIELD_LISTBOX 5
#define FPDF_FORMFIELD_TEXTFIELD 6
#define FPDF_FORMFIELD_SIGNATURE 7

#define FORMTYPE_NONE 0
#define FORMTYPE_ACRO_FORM 1
#define FORMTYPE_XFA_FULL 2
#define FORMTYPE_XFA_FOREGROUND 3

#define PDFACTION_UNSUPPORTED 0
#define PDFACTION_GOTO 1
#define PDFACTION_REMOTEGOTO 2
#define PDFACTION_URI 3
#define PDFACTION_LAUNCH 4
#define PDFACTION_EMBEDDEDGOTO 5

/* The four corners of a quadrilateral: (x1, y1) to (x4, y4). */
typedef struct _FS_QUADPOINTSF {
    float x1, y1, x2, y2, x3, y3, x4, y4;
} FS_QUADPOINTSF;

typedef struct _FPDF_SYSTEMTIME {
    unsigned short wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds;
} FPDF_SYSTEMTIME;
typedef void(FPDF_CALLCONV *TimerCallback)(int idEvent);
typedef struct _IPDF_JsPlatform IPDF_JSPLATFORM;

/* The callbacks of an interactive form, of which a reader of values needs none: every member may be null.
   `version` 1 reads the members up to m_pJsPlatform; PDFium's version 2 adds XFA's members after them. */
typedef struct _FPDF_FORMFILLINFO {
    int version;
    void (*Release)(struct _FPDF_FORMFILLINFO *pThis);
    void (*FFI_Invalidate)(struct _FPDF_FORMFILLINFO *pThis, FPDF_PAGE page, double left, double top, double right,
                           double bottom);
    void (*FFI_OutputSelectedRect)(struct _FPDF_FORMFILLINFO *pThis, FPDF_PAGE page, double left, double top,
                                   double right, double bottom);
    void (*FFI_SetCursor)(struct _FPDF_FORMFILLINFO *pThis, int nCursorType);
    int (*FFI_SetTimer)(struct _FPDF_FORMFILLINFO *pThis, int uElapse, TimerCallback lpTimerFunc);
    void (*FFI_KillTimer)(struct _FPDF_FORMFILLINFO *pThis, int nTimerID);
    FPDF_SYSTEMTIME (*FFI_GetLocalTime)(struct _FPDF_FORMFILLINFO *pThis);
    void (*FFI_OnChange)(struct _FPDF_FORMFILLINFO *pThis);
    FPDF_PAGE (*FFI_GetPage)(struct _FPDF_FORMFILLINFO *pThis, FPDF_DOCUMENT document, int nPageIndex);
    FPDF_PAGE (*FFI_GetCurrentPage)(struct _FPDF_FORMFILLINFO *pThis, FPDF_DOCUMENT document);
    int (*FFI_GetRotation)(struct _FPDF_FORMFILLINFO *pThis, FPDF_PAGE page);
    void (*FFI_ExecuteNamedAction)(struct _FPDF_FORMFILLINFO *pThis, FPDF_BYTESTRING namedAction);
    void (*FFI_SetTextFieldFocus)(struct _FPDF_FORMFILLINFO *pThis, FPDF_WIDESTRING value, FPDF_DWORD valueLen,
                                  FPDF_BOOL is_focus);
    void (*FFI_DoURIAction)(struct _FPDF_FORMFILLINFO *pThis, FPDF_BYTESTRING bsURI);
    void (*FFI_DoGoToAction)(struct _FPDF_FORMFILLINFO *pThis, int nPageIndex, int zoomMode, float *fPosArray,
                             int sizeofArray);
    IPDF_JSPLATFORM *m_pJsPlatform;
} FPDF_FORMFILLINFO;

/* The form of a document, null for a document without one (FPDF_GetFormType() gives FORMTYPE_NONE). */
FPDF_EXPORT FPDF_FORMHANDLE FPDF_CALLCONV FPDFDOC_InitFormFillEnvironment(FPDF_DOCUMENT document,
                                                                          FPDF_FORMFILLINFO *formInfo);
FPDF_EXPORT void FPDF_CALLCONV FPDFDOC_ExitFormFillEnvironment(FPDF_FORMHANDLE hHandle);
/* One of FORMTYPE_*; an XFA form with AcroForm fields beside it is FORMTYPE_XFA_FOREGROUND. */
FPDF_EXPORT int FPDF_CALLCONV FPDF_GetFormType(FPDF_DOCUMENT document);
FPDF_EXPORT void FPDF_CALLCONV FORM_OnAfterLoadPage(FPDF_PAGE page, FPDF_FORMHANDLE hHandle);
FPDF_EXPORT void FPDF_CALLCONV FORM_OnBeforeClosePage(FPDF_PAGE page, FPDF_FORMHANDLE hHandle);

/* The page's annotations in the order of its /Annots; -1 for a null page. */
FPDF_EXPORT int FPDF_CALLCONV FPDFPage_GetAnnotCount(FPDF_PAGE page);
FPDF_EXPORT FPDF_ANNOTATION FPDF_CALLCONV FPDFPage_GetAnnot(FPDF_PAGE page, int index);
FPDF_EXPORT void FPDF_CALLCONV FPDFPage_CloseAnnot(FPDF_ANNOTATION annot);
/* One of FPDF_ANNOT_*. */
FPDF_EXPORT FPDF_ANNOTATION_SUBTYPE FPDF_CALLCONV FPDFAnnot_GetSubtype(FPDF_ANNOTATION annot);
/* The annotation's /Rect in PDF user space, normalised. */
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnot_GetRect(FPDF_ANNOTATION annot, FS_RECTF *rect);
/* The text of a string entry of the annotation's dictionary ("Contents", "T"). */
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAnnot_GetStringValue(FPDF_ANNOTATION annot, FPDF_BYTESTRING key,
                                                                 FPDF_WCHAR *buffer, unsigned long buflen);
/* The quadrilaterals a markup covers (/QuadPoints), in PDF user space. */
FPDF_EXPORT size_t FPDF_CALLCONV FPDFAnnot_CountAttachmentPoints(FPDF_ANNOTATION annot);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnot_GetAttachmentPoints(FPDF_ANNOTATION annot, size_t quad_index,
                                                                  FS_QUADPOINTSF *quad_points);
/* The link of a link annotation, valid while its page is open. */
FPDF_EXPORT FPDF_LINK FPDF_CALLCONV FPDFAnnot_GetLink(FPDF_ANNOTATION annot);
/* The field of a widget: its full name, one of FPDF_FORMFIELD_*, its value, and for a check box or radio button
   whether it is on and the value it gives when it is. */
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAnnot_GetFormFieldName(FPDF_FORMHANDLE hHandle, FPDF_ANNOTATION annot,
                                                                   FPDF_WCHAR *buffer, unsigned long buflen);
FPDF_EXPORT int FPDF_CALLCONV FPDFAnnot_GetFormFieldType(FPDF_FORMHANDLE hHandle, FPDF_ANNOTATION annot);
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAnnot_GetFormFieldValue(FPDF_FORMHANDLE hHandle, FPDF_ANNOTATION annot,
                                                                    FPDF_WCHAR *buffer, unsigned long buflen);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnot_IsChecked(FPDF_FORMHANDLE hHandle, FPDF_ANNOTATION annot);
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAnnot_GetFormFieldExportValue(FPDF_FORMHANDLE hHandle,
                                                                          FPDF_ANNOTATION annot, FPDF_WCHAR *buffer,
                                                                          unsigned long buflen);
/* The items of a list or combo box, -1 for another annotation, and which of them are chosen. */
FPDF_EXPORT int FPDF_CALLCONV FPDFAnnot_GetOptionCount(FPDF_FORMHANDLE hHandle, FPDF_ANNOTATION annot);
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAnnot_GetOptionLabel(FPDF_FORMHANDLE hHandle, FPDF_ANNOTATION annot,
                                                                 int index, FPDF_WCHAR *buffer, unsigned long buflen);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnot_IsOptionSelected(FPDF_FORMHANDLE handle, FPDF_ANNOTATION annot,
                                                               int index);

/* The page's links one after another from *start_pos, which the call moves on; 0 after the last. */
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFLink_Enumerate(FPDF_PAGE page, int *start_pos, FPDF_LINK *link_annot);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFLink_GetAnnotRect(FPDF_LINK link_annot, FS_RECTF *rect);
/* The parts of a link over several lines (/QuadPoints); 0 for a link of its rectangle alone. */
FPDF_EXPORT int FPDF_CALLCONV FPDFLink_CountQuadPoints(FPDF_LINK link_annot);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFLink_GetQuadPoints(FPDF_LINK link_annot, int quad_index,
                                                           FS_QUADPOINTSF *quad_points);
/* The link's action, null for a link to a destination of its own. */
FPDF_EXPORT FPDF_ACTION FPDF_CALLCONV FPDFLink_GetAction(FPDF_LINK link);
/* The link's destination in the document, its own or its go-to action's; null for none. */
FPDF_EXPORT FPDF_DEST FPDF_CALLCONV FPDFLink_GetDest(FPDF_DOCUMENT document, FPDF_LINK link);
/* One of PDFACTION_*. */
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAction_GetType(FPDF_ACTION action);
/* The address of a URI action, in 7-bit bytes with a NUL; the return value the bytes it needs. */
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAction_GetURIPath(FPDF_DOCUMENT document, FPDF_ACTION action, void *buffer,
                                                              unsigned long buflen);
/* The page (from 0) of a destination, -1 for none; the outline's calls (fpdf_doc.h) define it. */
FPDF_EXPORT int FPDF_CALLCONV FPDFDest_GetDestPageIndex(FPDF_DOCUMENT document, FPDF_DEST dest);

/* The page's text inside a rectangle of PDF user space: the characters whose box's centre lies in it, in the
   text page's order, at most `buflen` units (no NUL) written; the units the text has when `buffer` is null or
   `buflen` not positive. */
FPDF_EXPORT int FPDF_CALLCONV FPDFText_GetBoundedText(FPDF_TEXTPAGE text_page, double left, double top, double right,
                                                      double bottom, unsigned short *buffer, int buflen);

#ifdef __cplusplus
}
#endif

#endif
