#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/measure_value.h"

// Numbers and fields for a spreadsheet or a program rather than a reader.

// The shortest fixed-point text that reads back to the same double: no
// grouping, no currency, "." for decimals, never an exponent.
std::string plainNumber(double value);

// A field of RFC 4180: quoted, with inner quotes doubled, when it holds a
// comma, a quote or a line end.
std::string csvField(std::string_view text);

// A JSON string of UTF-8 text, quotes included.
std::string jsonString(std::string_view text);

// A ZIP code as its five digits; in JSON a string, and null for a state's
// total (ZIP 0).
std::string zipText(std::int32_t zip);
std::string zipJson(std::int32_t zip);

// Where a value is unavailable CSV leaves the field empty and JSON says null.
std::string csvValue(MeasureValue value);
std::string jsonValue(MeasureValue value);
