/*
 * Builds a measure's display texts from its catalogue entry, or from a localized title for a
 * negative index.
 */
#include "compare/measure_text.h"

#include "locale/ui_text.h"

std::u16string measureItemText(const MeasureDef& measure) {
    std::u16string text(measure.code);
    text += texts::measureItemSeparator;
    text += measure.description;
    return text;
}

std::u16string measureTitle(bool spanishUi, std::int32_t measureIndex, const TaxYearTable& table) {
    if (measureIndex < 0) return inLanguage(texts::derivedMeasureTitle, spanishUi);
    // Needs an index below table.measureCount, which buildComparison ensures before calling.
    const MeasureDef& measure = table.measures[measureIndex];
    return std::u16string(measure.description) + texts::codeOpening + measure.code + texts::codeClosing;
}
