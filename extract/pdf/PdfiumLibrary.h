#pragma once

#include "pdfium/fpdf_api.h"

#include <QString>

// The PDFium library, loaded at run time. The function types come from the declaration of PDFium's public
// API that the stand-in library is built against; only this class and the document class call them.
class PdfiumLibrary
{
public:
    using Document = FPDF_DOCUMENT;
    using Page = FPDF_PAGE;
    using TextPage = FPDF_TEXTPAGE;
    using Bitmap = FPDF_BITMAP;

    // The library's functions, named after the functions the library exports (FPDFText_LoadPage is
    // textLoadPage).
    struct Functions
    {
        decltype(&FPDF_InitLibrary) initLibrary;
        decltype(&FPDF_DestroyLibrary) destroyLibrary;
        decltype(&FPDF_LoadMemDocument64) loadMemDocument64;
        decltype(&FPDF_CloseDocument) closeDocument;
        decltype(&FPDF_GetLastError) getLastError;
        decltype(&FPDF_GetPageCount) getPageCount;
        decltype(&FPDF_LoadPage) loadPage;
        decltype(&FPDF_ClosePage) closePage;
        decltype(&FPDFText_LoadPage) textLoadPage;
        decltype(&FPDFText_ClosePage) textClosePage;
        decltype(&FPDFText_CountChars) textCountChars;
        decltype(&FPDFText_GetText) textGetText;
        decltype(&FPDFText_GetCharBox) textGetCharBox;
        decltype(&FPDFText_GetFontSize) textGetFontSize;
        decltype(&FPDFText_IsGenerated) textIsGenerated;
        decltype(&FPDF_GetPageWidthF) getPageWidthF;
        decltype(&FPDF_GetPageHeightF) getPageHeightF;
        decltype(&FPDFBitmap_Create) bitmapCreate;
        decltype(&FPDFBitmap_CreateEx) bitmapCreateEx;
        decltype(&FPDFBitmap_FillRect) bitmapFillRect;
        decltype(&FPDFBitmap_GetBuffer) bitmapGetBuffer;
        decltype(&FPDFBitmap_GetWidth) bitmapGetWidth;
        decltype(&FPDFBitmap_GetHeight) bitmapGetHeight;
        decltype(&FPDFBitmap_GetStride) bitmapGetStride;
        decltype(&FPDFBitmap_Destroy) bitmapDestroy;
        decltype(&FPDF_RenderPageBitmap) renderPageBitmap;
        decltype(&FPDF_PageToDevice) pageToDevice;
        decltype(&FPDFPage_CountObjects) pageCountObjects;
        decltype(&FPDFPage_GetObject) pageGetObject;
        decltype(&FPDFPageObj_GetType) pageObjectGetType;
        decltype(&FPDFPageObj_GetBounds) pageObjectGetBounds;
        // Annotations, form fields and links.
        decltype(&FPDFDOC_InitFormFillEnvironment) initFormFillEnvironment;
        decltype(&FPDFDOC_ExitFormFillEnvironment) exitFormFillEnvironment;
        decltype(&FPDF_GetFormType) getFormType;
        decltype(&FORM_OnAfterLoadPage) formOnAfterLoadPage;
        decltype(&FORM_OnBeforeClosePage) formOnBeforeClosePage;
        decltype(&FPDFPage_GetAnnotCount) pageGetAnnotCount;
        decltype(&FPDFPage_GetAnnot) pageGetAnnot;
        decltype(&FPDFPage_CloseAnnot) pageCloseAnnot;
        decltype(&FPDFAnnot_GetSubtype) annotGetSubtype;
        decltype(&FPDFAnnot_GetRect) annotGetRect;
        decltype(&FPDFAnnot_GetStringValue) annotGetStringValue;
        decltype(&FPDFAnnot_CountAttachmentPoints) annotCountAttachmentPoints;
        decltype(&FPDFAnnot_GetAttachmentPoints) annotGetAttachmentPoints;
        decltype(&FPDFAnnot_GetFormFieldName) annotGetFormFieldName;
        decltype(&FPDFAnnot_GetFormFieldType) annotGetFormFieldType;
        decltype(&FPDFAnnot_GetFormFieldValue) annotGetFormFieldValue;
        decltype(&FPDFAnnot_IsChecked) annotIsChecked;
        decltype(&FPDFAnnot_GetFormFieldExportValue) annotGetFormFieldExportValue;
        decltype(&FPDFAnnot_GetOptionCount) annotGetOptionCount;
        decltype(&FPDFAnnot_GetOptionLabel) annotGetOptionLabel;
        decltype(&FPDFAnnot_IsOptionSelected) annotIsOptionSelected;
        decltype(&FPDFLink_Enumerate) linkEnumerate;
        decltype(&FPDFLink_GetAnnotRect) linkGetAnnotRect;
        decltype(&FPDFLink_CountQuadPoints) linkCountQuadPoints;
        decltype(&FPDFLink_GetQuadPoints) linkGetQuadPoints;
        decltype(&FPDFLink_GetAction) linkGetAction;
        decltype(&FPDFLink_GetDest) linkGetDest;
        decltype(&FPDFAction_GetType) actionGetType;
        decltype(&FPDFAction_GetURIPath) actionGetURIPath;
        decltype(&FPDFText_GetBoundedText) textGetBoundedText;
        // Null where the library does not export them.
        decltype(&FPDF_InitEmbeddedLibraries) initEmbeddedLibraries;
        decltype(&FSDK_SetUnSpObjProcessHandler) setUnsupportedObjectHandler;
        // The outline, the structure tree and marked content; null where the library does not export them, when the
        // readers of outlines and tags give nothing.
        decltype(&FPDFBookmark_GetFirstChild) bookmarkGetFirstChild;
        decltype(&FPDFBookmark_GetNextSibling) bookmarkGetNextSibling;
        decltype(&FPDFBookmark_GetTitle) bookmarkGetTitle;
        decltype(&FPDFBookmark_GetDest) bookmarkGetDest;
        decltype(&FPDFDest_GetDestPageIndex) destGetDestPageIndex;
        decltype(&FPDFDest_GetLocationInPage) destGetLocationInPage;
        decltype(&FPDF_StructTree_GetForPage) structTreeGetForPage;
        decltype(&FPDF_StructTree_Close) structTreeClose;
        decltype(&FPDF_StructTree_CountChildren) structTreeCountChildren;
        decltype(&FPDF_StructTree_GetChildAtIndex) structTreeGetChildAtIndex;
        decltype(&FPDF_StructElement_GetType) structElementGetType;
        decltype(&FPDF_StructElement_GetAltText) structElementGetAltText;
        decltype(&FPDF_StructElement_GetActualText) structElementGetActualText;
        decltype(&FPDF_StructElement_CountChildren) structElementCountChildren;
        decltype(&FPDF_StructElement_GetChildAtIndex) structElementGetChildAtIndex;
        decltype(&FPDF_StructElement_GetMarkedContentIdAtIndex) structElementGetMarkedContentIdAtIndex;
        decltype(&FPDFText_GetTextObject) textGetTextObject;
        decltype(&FPDFPageObj_GetMarkedContentID) pageObjectGetMarkedContentID;
        decltype(&FPDFPageObj_CountMarks) pageObjectCountMarks;
        decltype(&FPDFPageObj_GetMark) pageObjectGetMark;
        decltype(&FPDFPageObjMark_GetParamIntValue) pageObjectMarkGetParamIntValue;
        // The stand-in library's own call; a real PDFium has none like it.
        decltype(&QuilloryPage_MayDrawImage) pageMayDrawImage;
        decltype(&FPDFText_GetFontInfo) textGetFontInfo;
        decltype(&FPDFText_GetFontWeight) textGetFontWeight;
    };

    // The library of the process, loaded and initialised on first use: the file `libraryPath` (the program
    // folder's copy) when it exists, otherwise the system's search for its file name. Throws OsError when the
    // library cannot be loaded and Exception when it lacks a function; a later call tries again.
    static const Functions& load(const QString& libraryPath);

private:
    PdfiumLibrary() = default;
};
