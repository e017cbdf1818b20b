/* A library that looks like PDFium but stops after its first function. */
#include "pdfium/fpdf_api.h"

void FPDF_InitLibrary(void) {}
