#pragma once

#include "ocr/module/OcrModuleApi.h"

#include <QString>

// The OCR module (libquillory-ocr.so), loaded on first use. OMP_THREAD_LIMIT is set to 1 before, so that each
// recognition runs on the one thread that asked for it; that only holds where the OpenMP runtime is not loaded
// yet (the PDF library brings it in too), which is why conversion workers get the limit in their environment
// from the start. Throws Exception when the module cannot be loaded; a later call tries again.
const QuilloryOcrModule& loadOcrModule(const QString& modulePath);
