#pragma once

#include <string>

#include "data/measure_value.h"
#include "data/tax_year_table.h"

enum class MeasureProblem {
    none,
    unknownCode,       // a code the year's catalogue does not hold
    notAmountPerCount, // "A/B" where A is no amount or B no count
};

// Reads a --measure text, in either case (empty: the derived average),
// against the table's catalogue. On a problem, word is the one at fault as
// typed: the unknown code, or the whole ratio.
MeasureProblem readAnalysisMeasure(const std::string& text, const TaxYearTable& table, AnalysisMeasure& measure,
                                   std::string& word);
