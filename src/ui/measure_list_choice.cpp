/*
 * Looks a code up in one year's catalogue and turns a negative search result into the derived
 * average's index.
 */
#include "ui/measure_list_choice.h"

std::int32_t measureIndexForCode(const MeasureDef* measures, std::uint64_t measureCount, const char16_t* code) {
    if (code == nullptr) return derivedMeasureIndex;
    const std::int64_t position = findMeasureCode(measures, measureCount, code);
    return position < 0 ? derivedMeasureIndex : static_cast<std::int32_t>(position);
}
