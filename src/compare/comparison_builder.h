#pragma once

#include <array>
#include <string>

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

// Everything the window shows about one comparison.
struct ComparisonView {
    std::array<std::u16string, comparisonColumnCount> columnTitles;
    bool hasRows = false;   // false: the list stays empty
    std::array<ComparisonRow, bandCount> rows;
    std::array<ComparisonValues, bandCount> values;   // beside rows, band by band
    std::u16string measureTitle;                      // set with the rows
    std::u16string status;
    std::u16string comparisonText;   // empty unless both places had records
    bool copyEnabled = false;
};

// table is the selected year's; measureIndex names the measure. An index
// below derivedMeasureIndex (nothing selected) or past the catalogue names
// none, and the table counts as unavailable.
ComparisonView buildComparison(bool spanishUi, const PlaceSelection& placeA, const PlaceSelection& placeB,
                               std::int32_t measureIndex, const TaxYearTable& table);

// The label of a band (0 the lowest) in the comparison's first column and
// wherever else a band is named: "25,000 – 49,999", "200,000+".
std::u16string bandLabel(int band);

// The status once both places are valid and the table and measure are there:
// the success text when each place had a record in some band, otherwise the
// no-rows text naming the place or places that had none.
std::u16string comparisonOutcomeStatus(bool spanishUi, bool foundA, bool foundB);
