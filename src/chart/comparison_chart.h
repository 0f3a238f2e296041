#pragma once

#include <string>

#include "compare/comparison_builder.h"
#include "data/tax_year_table.h"

// What a chart of a comparison says beside the comparison itself.
struct ComparisonChartFacts {
    std::u16string years;   // "2023", or "2022 · 2023" for two
    TableOrigin origin;     // the weaker of the two tables'
};

// A comparison that succeeded, as a chart: the six bands along the bottom, a
// bar for each place in each, in the texts of the comparison (Spanish where
// the window has them) and the cells' units.
std::string comparisonChartSvg(bool spanishUi, const ComparisonView& view, const ComparisonChartFacts& facts);
