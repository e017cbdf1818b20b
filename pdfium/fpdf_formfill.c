/* The form-fill environment of PDFium's C API (fpdf_formfill.h). Fields are read straight from the document's
   dictionaries, so the environment is only the document it belongs to and the page calls have nothing to do. */

#include "annotation_handle.h"

#include <stdlib.h>

FPDF_EXPORT FPDF_FORMHANDLE FPDFDOC_InitFormFillEnvironment(FPDF_DOCUMENT document, FPDF_FORMFILLINFO *formInfo)
{
    if (!document || !formInfo)
        return NULL;
    StandInForm *form = malloc(sizeof *form);
    if (form)
        form->document = document;
    return form;
}

FPDF_EXPORT void FPDFDOC_ExitFormFillEnvironment(FPDF_FORMHANDLE form)
{
    free(form);
}

/* As PDFium: an AcroForm with an XFA entry is an XFA form, wholly XFA when the catalog says it needs rendering
   (its fields then have no AcroForm of their own to fall back on). */
FPDF_EXPORT int FPDF_GetFormType(FPDF_DOCUMENT document)
{
    fz_context *ctx = standInContext();
    if (!document || !ctx)
        return FORMTYPE_NONE;
    int type = FORMTYPE_NONE;
    fz_try(ctx) {
        pdf_document *doc = pdf_document_from_fz_document(ctx, document->doc);
        pdf_obj *root = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
        pdf_obj *acroForm = pdf_dict_get(ctx, root, PDF_NAME(AcroForm));
        if (!pdf_is_dict(ctx, acroForm))
            type = FORMTYPE_NONE;
        else if (!pdf_dict_get(ctx, acroForm, PDF_NAME(XFA)))
            type = FORMTYPE_ACRO_FORM;
        else
            type = pdf_to_bool(ctx, pdf_dict_gets(ctx, root, "NeedsRendering")) ? FORMTYPE_XFA_FULL
                                                                                : FORMTYPE_XFA_FOREGROUND;
    }
    fz_catch(ctx)
        type = FORMTYPE_NONE;
    return type;
}

FPDF_EXPORT void FORM_OnAfterLoadPage(FPDF_PAGE page, FPDF_FORMHANDLE form)
{
    (void)page;
    (void)form;
}

FPDF_EXPORT void FORM_OnBeforeClosePage(FPDF_PAGE page, FPDF_FORMHANDLE form)
{
    (void)page;
    (void)form;
}
