#pragma once

#include <cstdint>

#include "data/tax_year_table.h"

struct MeasureValue {
    double value;
    bool available;
};

// measureIndex: 0 .. measureCount-1 is a catalogue position, any negative
// number the derived average wages per wage return, whose own index is this.
inline constexpr std::int32_t derivedMeasureIndex = -1;

MeasureValue evaluateMeasure(const TaxYearTable& table, RecordValues values, std::int32_t measureIndex);
