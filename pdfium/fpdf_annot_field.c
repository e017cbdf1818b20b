/* The form-field calls of PDFium's C API (fpdf_annot.h) on a widget's dictionary: a field's entries are inherited
   from its parents, and a widget may be its field itself. */

#include "annotation_handle.h"

#include <string.h>

/* A NULL handle gives false before any dictionary is read; every caller in this file checks it
   before reading annot->dict. */
static int isWidget(fz_context *ctx, FPDF_ANNOTATION annot)
{
    return annot && pdf_name_eq(ctx, pdf_dict_get(ctx, annot->dict, PDF_NAME(Subtype)), PDF_NAME(Widget));
}

/* Maps MuPDF's widget type to PDFium's form-field type; any type not listed becomes
   FPDF_FORMFIELD_UNKNOWN. */
static int fieldTypeOf(fz_context *ctx, pdf_obj *widget)
{
    switch (pdf_field_type(ctx, widget)) {
    case PDF_WIDGET_TYPE_BUTTON: return FPDF_FORMFIELD_PUSHBUTTON;
    case PDF_WIDGET_TYPE_CHECKBOX: return FPDF_FORMFIELD_CHECKBOX;
    case PDF_WIDGET_TYPE_RADIOBUTTON: return FPDF_FORMFIELD_RADIOBUTTON;
    case PDF_WIDGET_TYPE_COMBOBOX: return FPDF_FORMFIELD_COMBOBOX;
    case PDF_WIDGET_TYPE_LISTBOX: return FPDF_FORMFIELD_LISTBOX;
    case PDF_WIDGET_TYPE_TEXT: return FPDF_FORMFIELD_TEXTFIELD;
    case PDF_WIDGET_TYPE_SIGNATURE: return FPDF_FORMFIELD_SIGNATURE;
    default: return FPDF_FORMFIELD_UNKNOWN;
    }
}

/* The form handle is only checked for being non-null; the type comes from the widget's dictionary
   alone, and -1 also stands for a non-widget or a thrown error. */
FPDF_EXPORT int FPDFAnnot_GetFormFieldType(FPDF_FORMHANDLE form, FPDF_ANNOTATION annot)
{
    fz_context *ctx = standInContext();
    if (!form || !ctx)
        return -1;
    int type = -1;
    fz_try(ctx)
        type = isWidget(ctx, annot) ? fieldTypeOf(ctx, annot->dict) : -1;
    fz_catch(ctx)
        type = -1;
    return type;
}

/* fz_var keeps the allocated name valid after a jump into the handlers, and fz_always frees it
   whether writing succeeded or threw. */
FPDF_EXPORT unsigned long FPDFAnnot_GetFormFieldName(FPDF_FORMHANDLE form, FPDF_ANNOTATION annot, FPDF_WCHAR *buffer,
                                                     unsigned long buflen)
{
    fz_context *ctx = standInContext();
    if (!form || !ctx)
        return 0;
    char *name = NULL;
    fz_var(name);
    unsigned long written = 0;
    fz_try(ctx) {
        if (isWidget(ctx, annot)) {
            name = pdf_field_name(ctx, annot->dict);
            written = standInWriteWide(name, buffer, buflen);
        }
    }
    fz_always(ctx)
        fz_free(ctx, name);
    fz_catch(ctx)
        written = 0;
    return written;
}

/* The value as text; a list of several chosen items gives its first, as PDFium's field value does. */
static const char *valueText(fz_context *ctx, pdf_obj *widget)
{
    /* /V is looked up through the field's parents, since a widget that is one kid of a field holds
       no value of its own. */
    pdf_obj *value = pdf_dict_get_inheritable(ctx, widget, PDF_NAME(V));
    if (pdf_is_array(ctx, value))
        value = pdf_array_get(ctx, value, 0);
    /* A name value, such as a button state /Yes, gives the bare name; a number or any other type
       gives empty text. */
    if (pdf_is_name(ctx, value))
        return pdf_to_name(ctx, value);
    if (pdf_is_string(ctx, value))
        return pdf_to_text_string(ctx, value);
    return "";
}

/* Writes the value for any widget type, buttons included; a non-widget returns 0. */
FPDF_EXPORT unsigned long FPDFAnnot_GetFormFieldValue(FPDF_FORMHANDLE form, FPDF_ANNOTATION annot, FPDF_WCHAR *buffer,
                                                      unsigned long buflen)
{
    fz_context *ctx = standInContext();
    if (!form || !ctx)
        return 0;
    unsigned long written = 0;
    fz_try(ctx)
        written = isWidget(ctx, annot) ? standInWriteWide(valueText(ctx, annot->dict), buffer, buflen) : 0;
    fz_catch(ctx)
        written = 0;
    return written;
}

/* The name of the widget's state when on: the appearance state that is not Off; null without appearances. */
static const char *onStateOf(fz_context *ctx, pdf_obj *widget)
{
    /* The keys of the normal appearance dictionary are state names, and the first one that is not
       Off is taken: /N << /Off ... /Yes ... >> gives Yes. */
    pdf_obj *normal = pdf_dict_getp(ctx, widget, "AP/N");
    for (int i = 0, n = pdf_dict_len(ctx, normal); i < n; ++i) {
        pdf_obj *state = pdf_dict_get_key(ctx, normal, i);
        if (!pdf_name_eq(ctx, state, PDF_NAME(Off)))
            return pdf_to_name(ctx, state);
    }
    return NULL;
}

/* A button with appearances is on when its appearance state is its on state, as in PDFium; one without them (the
   reader is to make them) when its field's value is a state other than Off. */
static int isOn(fz_context *ctx, pdf_obj *widget)
{
    /* /AS is read from the widget itself, not inherited; a missing /AS reads as an empty name and
       so counts as off. */
    const char *on = onStateOf(ctx, widget);
    if (on)
        return !strcmp(pdf_to_name(ctx, pdf_dict_get(ctx, widget, PDF_NAME(AS))), on);
    /* Without appearances only a name value counts: /V /Yes is on, while /V /Off or a string value
       is off. */
    pdf_obj *value = pdf_dict_get_inheritable(ctx, widget, PDF_NAME(V));
    return pdf_is_name(ctx, value) && !pdf_name_eq(ctx, value, PDF_NAME(Off));
}

/* Push buttons are left out, so FPDFAnnot_IsChecked and the export value give false and 0 for
   them. */
static int isButton(int type)
{
    return type == FPDF_FORMFIELD_CHECKBOX || type == FPDF_FORMFIELD_RADIOBUTTON;
}

FPDF_EXPORT FPDF_BOOL FPDFAnnot_IsChecked(FPDF_FORMHANDLE form, FPDF_ANNOTATION annot)
{
    fz_context *ctx = standInContext();
    if (!form || !ctx)
        return 0;
    int checked = 0;
    fz_try(ctx)
        checked = isWidget(ctx, annot) && isButton(fieldTypeOf(ctx, annot->dict)) && isOn(ctx, annot->dict);
    fz_catch(ctx)
        checked = 0;
    return checked;
}

/* Two references match by object number even when they are distinct pdf_obj values; otherwise the
   resolved objects are compared, so a reference also matches the object it points to. */
static int isSameObject(fz_context *ctx, pdf_obj *a, pdf_obj *b)
{
    if (pdf_is_indirect(ctx, a) && pdf_is_indirect(ctx, b))
        return pdf_to_num(ctx, a) == pdf_to_num(ctx, b);
    return pdf_resolve_indirect(ctx, a) == pdf_resolve_indirect(ctx, b);
}

/* A button's export value: its entry in the field's /Opt, by its place among the field's widgets, where the field
   has one; otherwise its on state. */
static const char *exportValueOf(fz_context *ctx, pdf_obj *widget)
{
    /* The widget's place among its parent's /Kids picks the /Opt entry: the third kid takes the
       third entry; a widget without Parent/Kids, or one not found among them, falls through to its
       on state. */
    pdf_obj *options = pdf_dict_get_inheritable(ctx, widget, PDF_NAME(Opt));
    pdf_obj *kids = pdf_dict_getp(ctx, widget, "Parent/Kids");
    if (pdf_is_array(ctx, options) && pdf_is_array(ctx, kids)) {
        for (int i = 0, n = pdf_array_len(ctx, kids); i < n; ++i)
            if (isSameObject(ctx, pdf_array_get(ctx, kids, i), widget))
                return pdf_to_text_string(ctx, pdf_array_get(ctx, options, i));
    }
    const char *on = onStateOf(ctx, widget);
    if (on)
        return on;
    /* Without appearances, a value name other than Off is the export value; anything else gives
       empty text. */
    pdf_obj *value = pdf_dict_get_inheritable(ctx, widget, PDF_NAME(V));
    return pdf_is_name(ctx, value) && !pdf_name_eq(ctx, value, PDF_NAME(Off)) ? pdf_to_name(ctx, value) : "";
}

/* Only checkbox and radio-button widgets write an export value; every other annotation returns 0. */
FPDF_EXPORT unsigned long FPDFAnnot_GetFormFieldExportValue(FPDF_FORMHANDLE form, FPDF_ANNOTATION annot,
                                                            FPDF_WCHAR *buffer, unsigned long buflen)
{
    fz_context *ctx = standInContext();
    if (!form || !ctx)
        return 0;
    unsigned long written = 0;
    fz_try(ctx)
        written = isWidget(ctx, annot) && isButton(fieldTypeOf(ctx, annot->dict))
            ? standInWriteWide(exportValueOf(ctx, annot->dict), buffer, buflen)
            : 0;
    fz_catch(ctx)
        written = 0;
    return written;
}

/* Combo boxes and list boxes are the field types whose items come from /Opt. */
static int isChoice(fz_context *ctx, FPDF_ANNOTATION annot)
{
    if (!isWidget(ctx, annot))
        return 0;
    const int type = fieldTypeOf(ctx, annot->dict);
    return type == FPDF_FORMFIELD_COMBOBOX || type == FPDF_FORMFIELD_LISTBOX;
}

/* Any other annotation gives -1; a choice field without an /Opt array counts 0 items, as
   pdf_array_len gives 0 for a non-array. */
FPDF_EXPORT int FPDFAnnot_GetOptionCount(FPDF_FORMHANDLE form, FPDF_ANNOTATION annot)
{
    fz_context *ctx = standInContext();
    if (!form || !ctx)
        return -1;
    int count = -1;
    fz_try(ctx)
        count =
            isChoice(ctx, annot) ? pdf_array_len(ctx, pdf_dict_get_inheritable(ctx, annot->dict, PDF_NAME(Opt))) : -1;
    fz_catch(ctx)
        count = -1;
    return count;
}

/* An item of /Opt is its text, or a pair of its export value and its text. */
static pdf_obj *optionAt(fz_context *ctx, FPDF_ANNOTATION annot, int index, int exportValue)
{
    /* For the item [(us) (United States)], the export value is us and the label United States; a
       plain string item serves as both. */
    pdf_obj *option = pdf_array_get(ctx, pdf_dict_get_inheritable(ctx, annot->dict, PDF_NAME(Opt)), index);
    return pdf_is_array(ctx, option) ? pdf_array_get(ctx, option, exportValue ? 0 : 1) : option;
}

/* Writes only when the label is a string, so an index past the items returns 0. */
FPDF_EXPORT unsigned long FPDFAnnot_GetOptionLabel(FPDF_FORMHANDLE form, FPDF_ANNOTATION annot, int index,
                                                   FPDF_WCHAR *buffer, unsigned long buflen)
{
    fz_context *ctx = standInContext();
    if (!form || !ctx || index < 0)
        return 0;
    unsigned long written = 0;
    fz_try(ctx) {
        pdf_obj *label = isChoice(ctx, annot) ? optionAt(ctx, annot, index, 0) : NULL;
        written = pdf_is_string(ctx, label) ? standInWriteWide(pdf_to_text_string(ctx, label), buffer, buflen) : 0;
    }
    fz_catch(ctx)
        written = 0;
    return written;
}

/* Chosen by its place in /I or, without one, by its export value in /V. */
FPDF_EXPORT FPDF_BOOL FPDFAnnot_IsOptionSelected(FPDF_FORMHANDLE form, FPDF_ANNOTATION annot, int index)
{
    fz_context *ctx = standInContext();
    if (!form || !ctx || index < 0)
        return 0;
    int selected = 0;
    fz_try(ctx) {
        /* Bounding the index by the /Opt count means an item past the list is never selected, even
           when /I lists it. */
        if (isChoice(ctx, annot) && index < FPDFAnnot_GetOptionCount(form, annot)) {
            /* /I takes priority over /V: /I [0 2] selects items 0 and 2, and the loop stops at the
               first match. */
            pdf_obj *indices = pdf_dict_get_inheritable(ctx, annot->dict, PDF_NAME(I));
            if (pdf_is_array(ctx, indices)) {
                for (int i = 0, n = pdf_array_len(ctx, indices); i < n && !selected; ++i)
                    selected = pdf_array_get_int(ctx, indices, i) == index;
            } else {
                /* Without /I, the item's export value is compared with /V, one string or an array
                   of them: /V [(us) (fr)] selects the items exporting us or fr; a name value never
                   matches. */
                const char *option = pdf_to_text_string(ctx, optionAt(ctx, annot, index, 1));
                pdf_obj *value = pdf_dict_get_inheritable(ctx, annot->dict, PDF_NAME(V));
                const int n = pdf_is_array(ctx, value) ? pdf_array_len(ctx, value) : 1;
                for (int i = 0; i < n && !selected; ++i) {
                    pdf_obj *chosen = pdf_is_array(ctx, value) ? pdf_array_get(ctx, value, i) : value;
                    selected = pdf_is_string(ctx, chosen) && !strcmp(pdf_to_text_string(ctx, chosen), option);
                }
            }
        }
    }
    fz_catch(ctx)
        selected = 0;
    return selected;
}
