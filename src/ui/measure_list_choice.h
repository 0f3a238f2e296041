#pragma once

#include <cstdint>
#include <string>

#include "data/measure_catalogue.h"

// Item 0 of the measure list is the derived average; item k >= 1 is
// catalogue entry k - 1.
inline constexpr int derivedMeasureItem = 0;

// The item whose catalogue code equals code exactly (first match), or the
// derived item when code is null or not in the catalogue.
int measureItemForCode(const MeasureDef* measures, std::uint64_t measureCount, const char16_t* code);

// The catalogue code behind a list item, or null for the derived item, no
// selection (-1) or any item past the catalogue.
const char16_t* measureCodeForItem(const MeasureDef* measures, std::uint64_t measureCount, std::int64_t item);

// A catalogue item as listed: code, three spaces, English description.
std::u16string measureItemText(const MeasureDef& measure);
