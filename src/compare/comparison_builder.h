#pragma once

#include <array>
#include <string>

#include "compare/place_selection.h"
#include "data/table_format.h"
#include "data/tax_year_table.h"

inline constexpr int comparisonColumnCount = 4;

using ComparisonRow = std::array<std::u16string, comparisonColumnCount>;

// Everything the window shows about one comparison.
struct ComparisonView {
    std::array<std::u16string, comparisonColumnCount> columnTitles;
    bool hasRows = false;   // false: the list stays empty
    std::array<ComparisonRow, bandCount> rows;
    std::u16string status;
    std::u16string comparisonText;   // empty unless both places had records
    bool copyEnabled = false;
};

// table is the selected year's; measureSelection is the measure list's
// selection (0 = the derived measure, -1 = nothing selected).
ComparisonView buildComparison(bool spanishUi, const PlaceSelection& placeA, const PlaceSelection& placeB,
                               int measureSelection, const TaxYearTable& table);
