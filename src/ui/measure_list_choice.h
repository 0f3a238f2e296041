#pragma once

#include <cstdint>

#include "data/measure_catalogue.h"
#include "data/measure_value.h"

// The measure list's numbering, used only where the list is filled and its
// selection read: item 0 is the derived average, item k >= 1 catalogue entry
// k - 1. Everywhere past the list a measure is an AnalysisMeasure.
inline constexpr std::int64_t derivedMeasureItem = 0;

// The measure an item names in the catalogue the list was filled from. No
// selection (CB_ERR, -1) and an item past the catalogue name none.
AnalysisMeasure measureOfItem(const TaxYearTable& table, std::int64_t item);

// The code behind an item, as a change of year carries it over: null for the
// derived average, no selection and any item past the catalogue.
const char16_t* measureCodeOfItem(const MeasureDef* measures, std::uint64_t measureCount, std::int64_t item);

// The item the list keeps for a code across a change of year: the entry
// whose code equals code exactly (first match), or the derived average when
// code is null or not in the catalogue.
std::int64_t measureItemForCode(const MeasureDef* measures, std::uint64_t measureCount, const char16_t* code);
