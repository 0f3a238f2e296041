#pragma once

#include <cstdint>

#include "data/measure_catalogue.h"
#include "data/measure_value.h"

// The measure list's numbering, used only where the list is filled and its
// selection read: item 0 is the derived average, item k >= 1 catalogue entry
// k - 1. Everywhere else a measure is named by its measureIndex.
inline constexpr std::int64_t measureItemOf(std::int32_t measureIndex) { return std::int64_t(measureIndex) + 1; }
// No selection (CB_ERR, -1) gives -2, which names no measure at all.
inline constexpr std::int32_t measureIndexOf(std::int64_t item) { return static_cast<std::int32_t>(item - 1); }
static_assert(measureItemOf(derivedMeasureIndex) == 0 && measureIndexOf(-1) < derivedMeasureIndex);

// The measure the list keeps for a code across a change of year: the entry
// whose code equals code exactly (first match), or the derived average when
// code is null or not in the catalogue.
std::int32_t measureIndexForCode(const MeasureDef* measures, std::uint64_t measureCount, const char16_t* code);
