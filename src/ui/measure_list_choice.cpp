#include "ui/measure_list_choice.h"

AnalysisMeasure measureOfItem(const TaxYearTable& table, std::int64_t item) {
    if (item == derivedMeasureItem) return derivedMeasure(table);
    return columnMeasure(table, item - 1);
}

const char16_t* measureCodeOfItem(const MeasureDef* measures, std::uint64_t measureCount, std::int64_t item) {
    return measureCodeAt(measures, measureCount, item - 1);
}

std::int64_t measureItemForCode(const MeasureDef* measures, std::uint64_t measureCount, const char16_t* code) {
    if (code == nullptr) return derivedMeasureItem;
    const std::int64_t position = findMeasureCode(measures, measureCount, code);
    return position < 0 ? derivedMeasureItem : position + 1;
}
