#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/tax_year_table.h"

struct MeasureValue {
    double value;
    bool available;
};

// A measure placed in one year's catalogue, wherever one is chosen: the
// window's measure list, --measure, the charts. A catalogue column, the
// derived average wages per wage return, or an amount per count
// ("A00100/N1"). The derived average is the ratio A00200/N00200, so the two
// give the same number to the last bit.
struct AnalysisMeasure {
    enum class Kind { column, derived, ratio };
    Kind kind = Kind::column;
    std::int64_t column = -1;        // a column's position; a ratio's amount; -1 in no catalogue
    std::int64_t countColumn = -1;   // a ratio's count
    std::string code;                // as the output names it: "N1", "A00100/N1", "derived"
};

// The word that names the derived average wherever a code would stand: in
// --measure, in the list of measures, in export's code column and in json.
inline constexpr char derivedMeasureCode[] = "derived";

// The derived average in the table's catalogue; unavailable on every record
// of a catalogue lacking A00200 or N00200.
AnalysisMeasure derivedMeasure(const TaxYearTable& table);

// The catalogue column at a position; a position outside the catalogue
// names no measure.
AnalysisMeasure columnMeasure(const TaxYearTable& table, std::int64_t position);

// amountPosition / countPosition, named by code ("A00100/N1").
AnalysisMeasure ratioMeasure(const TaxYearTable& table, std::int64_t amountPosition, std::int64_t countPosition);

// False for a column outside the catalogue (nothing chosen): such a
// comparison counts its table as unavailable.
bool namesMeasure(const AnalysisMeasure& measure);

// The derived average and ratios, as against a plain column.
bool isRatioMeasure(const AnalysisMeasure& measure);

// Appends the catalogue positions the measure reads.
void appendMeasureColumns(const AnalysisMeasure& measure, std::vector<std::uint64_t>& columns);

// Whether the measure is a plain count, which no dollar factor touches.
bool isCountMeasure(const TaxYearTable& table, const AnalysisMeasure& measure);

// The measure's value on one record (null: none): dollars for amounts,
// averages and ratios, amounts first multiplied by dollarFactor; counts as
// stored. A ratio is unavailable where its count is zero or less.
MeasureValue analysisValue(const TaxYearTable& table, const AnalysisMeasure& measure, RecordValues values,
                           double dollarFactor);

// The measure over all six bands together: the sum of a count or an amount;
// for the derived average and a ratio the sum of the amounts over the sum of
// the counts. A place lacking a band has no all-bands total: unavailable
// where any band has no record, in every verb that shows or ranks one.
MeasureValue allBandsValue(const TaxYearTable& table, const AnalysisMeasure& measure,
                           const RecordValues (&bands)[bandCount], double dollarFactor);

// The factor that turns dollars of year `from` into dollars of year `to`
// by their consumer price indexes; 0 when either index is not known.
double dollarFactor(const TaxYear& from, const TaxYear& to);
