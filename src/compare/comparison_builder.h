#pragma once

#include <array>
#include <string>

#include "compare/number_format.h"
#include "compare/place_selection.h"
#include "data/measure_value.h"
#include "data/table_format.h"
#include "data/tax_year_table.h"

inline constexpr int comparisonColumnCount = 4;

using ComparisonRow = std::array<std::u16string, comparisonColumnCount>;

// The numbers behind one row's cells A, B and B - A.
struct ComparisonValues {
    MeasureValue a;
    MeasureValue b;
    MeasureValue difference;
};

// One place of a comparison, in a year of its own, with the measure placed
// in that year's catalogue.
struct ComparisonSide {
    PlaceSelection place;
    const TaxYearTable* table;
    AnalysisMeasure measure;
};

struct ComparisonRequest {
    bool spanishUi = false;
    ComparisonSide a;
    ComparisonSide b;
    const TaxYear* dollarsOf = nullptr;   // amounts in this year's dollars; null: as published
};

// The window's comparison: both places in one year, one measure, dollars as
// published.
ComparisonRequest sameYearRequest(bool spanishUi, PlaceSelection placeA, PlaceSelection placeB,
                                  const AnalysisMeasure& measure, const TaxYearTable& table);

// The comparison text's layout, which the clipboard's HTML table reads back:
// fields separated by a tab, lines ended by CR LF, and the band rows after
// the first line, the measure's title and the header row.
inline constexpr char16_t comparisonFieldSeparator[] = u"\t";
inline constexpr char16_t comparisonLineEnd[] = u"\r\n";
inline constexpr std::size_t comparisonHeaderLines = 3;

// Everything the window shows about one comparison, and what the table
// tool shows beside it.
struct ComparisonView {
    std::array<std::u16string, comparisonColumnCount> columnTitles;
    bool hasRows = false;   // false: the list stays empty
    std::array<ComparisonRow, bandCount> rows;
    std::array<ComparisonValues, bandCount> values;   // beside rows, band by band
    std::u16string measureTitle;                      // set with the rows
    CellForm cellForm = {false, 0};                   // the cells', side A's measure's; set with the rows
    std::u16string status;
    std::u16string comparisonText;   // empty unless both places had records
    bool copyEnabled = false;
    ComparisonValues allBands;       // the six bands together
    std::array<MeasureValue, bandCount> percentChange;
    MeasureValue allBandsPercentChange;
    bool dollarsConverted = false;   // an amount was turned into dollarsOf's dollars
    double dollarFactorA = 1.0;
    double dollarFactorB = 1.0;
};

// An invalid place, either table empty or a measure that names none leave
// the list empty with their status. Cells take side A's measure's form.
ComparisonView buildComparison(const ComparisonRequest& request);

// The weaker of the origins of the comparison's two tables.
TableOrigin comparisonOrigin(const ComparisonRequest& request);

// "2023", or "2022 · 2023" when the places are in two years.
std::u16string comparisonYearsText(const ComparisonRequest& request);

// " · in 2023 dollars (CPI-U)", after a measure's title.
std::u16string dollarsOfTitle(bool spanishUi, const TaxYear& dollarsOf);

// (B - A) / |A| * 100; unavailable where A is zero or either is unavailable.
MeasureValue percentChange(MeasureValue a, MeasureValue b);

// The label of a band (0 the lowest) in the comparison's first column and
// wherever else a band is named: "25,000 – 49,999", "200,000+".
std::u16string bandLabel(int band);

// The status once both places are valid and the table and measure are there:
// the success text when each place had a record in some band, otherwise the
// no-rows text naming the place or places that had none.
std::u16string comparisonOutcomeStatus(bool spanishUi, bool foundA, bool foundB);
