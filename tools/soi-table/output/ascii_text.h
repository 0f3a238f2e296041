#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The words of the command line that are ASCII by definition: codes, state
// abbreviations, numbers.

// Letters a to z as A to Z, every other byte as it is.
std::string asciiUpper(std::string_view text);

// Letters A to Z as a to z, every other byte as it is.
std::string asciiLower(std::string_view text);

// The text without the spaces and tabs around it.
std::string_view trimmedSpaces(std::string_view text);

// A whole number of ASCII digits alone (no sign, no space) from low to high.
bool readWholeNumber(std::string_view text, std::int32_t low, std::int32_t high, std::int32_t& out);
