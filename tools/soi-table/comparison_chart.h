#pragma once

#include <string>

#include "compare/comparison_builder.h"
#include "data/tax_year_table.h"

// A comparison that succeeded, as a chart: the six bands along the bottom, a
// bar for each place in each, in the texts of the comparison (Spanish where
// the window has them) and the cells' units.
std::string comparisonChartSvg(bool spanishUi, const ComparisonView& view, int measureSelection,
                               const TaxYearTable& table);
