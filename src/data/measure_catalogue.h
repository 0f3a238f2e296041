#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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

// Every search by code: a linear scan in catalogue order, exact and
// case-sensitive on the whole code, the first equal entry winning. The
// position, or -1 when no entry has the code.
std::int64_t findMeasureCode(const MeasureDef* measures, std::uint64_t measureCount, std::u16string_view code);

// The same search for a code written in bytes, as the command line and the
// tables' checks name one; codes are ASCII letters and digits.
std::int64_t findMeasureCodeText(const MeasureDef* measures, std::uint64_t measureCount, std::string_view code);

// A catalogue code in bytes: "A00200".
std::string measureCodeText(const MeasureDef& measure);

// The code at a catalogue position: null for any negative position and for
// any position past the catalogue.
const char16_t* measureCodeAt(const MeasureDef* measures, std::uint64_t measureCount, std::int64_t position);
