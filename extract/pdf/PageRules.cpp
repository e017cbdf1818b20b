/*
 * Turns a page's path objects into table rules taken from their bounding boxes, in drawing order.
 * All other objects are passed over.
 */
#include "extract/pdf/PageRules.h"

#include <algorithm>

namespace PageRules {

std::vector<TableRule> rulesOfBox(double left, double bottom, double right, double top)
{
    // Boxes are normalised first, so a box given with its corners swapped gives the same rules.
    if (left > right)
        std::swap(left, right);
    if (bottom > top)
        std::swap(bottom, top);
    const double width = right - left, height = top - bottom;
    if (width <= kThinRule && height <= kThinRule)
        return {}; // a dot, or a bullet drawn as a path
    // A box 190 wide and 1.5 high, from y 100 to 101.5, gives one horizontal rule at y 100.75.
    if (height <= kThinRule)
        return {{left, (bottom + top) / 2, right, (bottom + top) / 2}};
    if (width <= kThinRule)
        return {{(left + right) / 2, bottom, (left + right) / 2, top}};
    return {
        {left, top, right, top}, {left, bottom, right, bottom}, {left, bottom, left, top}, {right, bottom, right, top}};
}

std::vector<TableRule> rulesOf(const PdfiumLibrary::Functions& pdf, PdfiumLibrary::Page page)
{
    std::vector<TableRule> rules;
    const int count = pdf.pageCountObjects(page);
    for (int i = 0; i < count; ++i) {
        const FPDF_PAGEOBJECT object = pdf.pageGetObject(page, i);
        if (!object || pdf.pageObjectGetType(object) != FPDF_PAGEOBJ_PATH)
            continue;
        float left = 0, bottom = 0, right = 0, top = 0;
        // An object whose bounds the library cannot give adds nothing.
        if (!pdf.pageObjectGetBounds(object, &left, &bottom, &right, &top))
            continue;
        for (const TableRule& rule : rulesOfBox(left, bottom, right, top))
            rules.push_back(rule);
    }
    return rules;
}

} // namespace PageRules
