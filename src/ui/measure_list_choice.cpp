#include "ui/measure_list_choice.h"

#include "locale/ui_text.h"

int measureItemForCode(const MeasureDef* measures, std::uint64_t measureCount, const char16_t* code) {
    if (code == nullptr) return derivedMeasureItem;
    const std::int64_t position = findMeasureCode(measures, measureCount, code);
    return position < 0 ? derivedMeasureItem : static_cast<int>(position + 1);
}

const char16_t* measureCodeForItem(const MeasureDef* measures, std::uint64_t measureCount, std::int64_t item) {
    if (item < 1 || static_cast<std::uint64_t>(item) > measureCount) return nullptr;
    return measures[item - 1].code;
}

std::u16string measureItemText(const MeasureDef& measure) {
    std::u16string text(measure.code);
    text += texts::measureItemSeparator;
    text += measure.description;
    return text;
}
