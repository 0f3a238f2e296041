#pragma once

#include <cstdint>
#include <string>

#include "data/tax_year_table.h"

// What the tool knows of one tax year: its catalogue and record layout, and
// the states whose places a table must hold.
inline constexpr int stateListSize = 51;
extern const char stateAbbreviations[stateListSize][3];   // in key order

// Index into stateAbbreviations, or -1 when the two letters are no listed state.
int stateIndex(char c0, char c1);

inline constexpr int bandCount = 6;
inline constexpr std::int32_t stateTotalZip = 0;
inline constexpr std::int32_t remainderZip = 99999;

// A descriptor of the year's layout with no records; year is one that
// findTaxYear knows.
TaxYearTable tableLayout(int year);

// Position of code in the year's catalogue, or -1.
std::int64_t catalogueIndex(const TaxYearTable& layout, const char* code);

// A catalogue code as ASCII (codes are capital letters, digits and "_").
std::string codeText(const MeasureDef& m);
