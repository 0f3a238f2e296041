#pragma once

#include <cstdint>

#include "data/tax_year_table.h"

struct MeasureValue {
    double value;
    bool available;
};

// measureIndex: 0 .. measureCount-1 is a catalogue position; the derived
// average wages per wage return is derivedMeasureIndex, and evaluateMeasure
// takes any negative number for it.
inline constexpr std::int32_t derivedMeasureIndex = -1;

MeasureValue evaluateMeasure(const TaxYearTable& table, RecordValues values, std::int32_t measureIndex);
