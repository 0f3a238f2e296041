#pragma once

#include <cstddef>

// One column of a tax year's table: the published item code and its English
// description. Position in the catalogue is the value index inside a record.
struct MeasureDef {
    const char16_t* code;
    const char16_t* description;
};

inline constexpr std::size_t measureCount2022 = 161;
inline constexpr std::size_t measureCount2023 = 163;

extern const MeasureDef catalogue2022[measureCount2022];
extern const MeasureDef catalogue2023[measureCount2023];
