/* A library that looks like PDFium but stops after its first function. */
void FPDF_InitLibrary(void) {}
