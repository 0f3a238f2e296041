#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/measure_value.h"
#include "data/tax_year_table.h"

// A measure as compare and rank take it, placed in one year's catalogue: a
// catalogue column, the derived average, or an amount per count
// ("A00100/N1"). The derived average is the ratio A00200/N00200, so the
// two give the same number.
struct AnalysisMeasure {
    enum class Kind { column, derived, ratio };
    Kind kind = Kind::derived;
    std::int64_t column = -1;        // a column's position; a ratio's amount
    std::int64_t countColumn = -1;   // a ratio's count
    std::string code;                // as the output names it: "N1", "A00100/N1", "derived"
};

// The word that names the derived average wherever a code would stand: in
// --measure, in the list of measures, in export's code column and in json.
inline constexpr char derivedMeasureCode[] = "derived";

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

// The measure's value on one record (null: none) as the comparison shows
// it: dollars for amounts, averages and ratios, amounts first multiplied by
// dollarFactor; counts as stored. A ratio is unavailable where its count is
// zero or less.
MeasureValue analysisValue(const TaxYearTable& table, const AnalysisMeasure& measure, RecordValues values,
                           double dollarFactor);

// The measure over all six bands together: the sum of a count or an amount;
// for the derived average and a ratio the sum of the amounts over the sum of
// the counts. Unavailable where any band has no record.
MeasureValue allBandsValue(const TaxYearTable& table, const AnalysisMeasure& measure,
                           const RecordValues (&bands)[bandCount], double dollarFactor);

// Appends the catalogue positions the measure reads.
void appendMeasureColumns(const AnalysisMeasure& measure, std::vector<std::uint64_t>& columns);

// Whether the measure is a plain count, which no dollar factor touches.
bool isCountMeasure(const TaxYearTable& table, const AnalysisMeasure& measure);

// The measure list's item behind the measure, as formatValueCell and the
// window's titles take it: the column's item, or the derived average's for
// an average or ratio (both dollars with two decimals).
int cellMeasureIndex(const AnalysisMeasure& measure);

// The measure's title: the window's for a column and the derived average;
// for a ratio both descriptions and both codes.
std::u16string analysisMeasureTitle(bool spanishUi, const TaxYearTable& table, const AnalysisMeasure& measure);

// The factor that turns dollars of year `from` into dollars of year `to`
// by their consumer price indexes; 0 when either index is not known.
double dollarFactor(const TaxYear& from, const TaxYear& to);
