#include "compare/measure_text.h"

#include "locale/ui_text.h"

std::u16string measureItemText(const MeasureDef& measure) {
    std::u16string text(measure.code);
    text += texts::measureItemSeparator;
    text += measure.description;
    return text;
}

std::u16string measureTitle(bool spanishUi, const AnalysisMeasure& measure, const TaxYearTable& table) {
    if (measure.kind == AnalysisMeasure::Kind::derived) return inLanguage(texts::derivedMeasureTitle, spanishUi);
    const MeasureDef& amount = table.measures[measure.column];
    if (measure.kind == AnalysisMeasure::Kind::column)
        return std::u16string(amount.description) + texts::codeOpening + amount.code + texts::codeClosing;
    const MeasureDef& count = table.measures[measure.countColumn];
    return std::u16string(amount.description) + texts::ratioSeparator + count.description + texts::codeOpening +
           amount.code + u"/" + count.code + texts::codeClosing;
}
