#pragma once

#include "compare/comparison_builder.h"
#include "ui/measure_list_choice.h"

// The window's measures by catalogue position, as its measure list maps an
// item to them: -1 the derived average, below it no selection, past the
// catalogue none.
inline AnalysisMeasure measureAt(const TaxYearTable& table, int position) {
    return measureOfItem(table, std::int64_t(position) + 1);
}

// The comparison the window builds for two places, a measure position and a table.
inline ComparisonView windowComparison(bool spanishUi, const PlaceSelection& placeA, const PlaceSelection& placeB,
                                       int position, const TaxYearTable& table) {
    return buildComparison(sameYearRequest(spanishUi, placeA, placeB, measureAt(table, position), table));
}
