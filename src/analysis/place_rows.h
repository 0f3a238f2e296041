#pragma once

#include <cstdint>
#include <vector>

#include "data/measure_value.h"
#include "analysis/zip_places.h"

// A tidy table of places: one row per place and band, a value per measure,
// so that the rows of many places, states and years stack.

// Which bands a place's rows are of.
struct RowBands {
    int band = 0;              // 1 to 6: that band alone
    bool allTogether = false;  // the six together, as compare's total row; else (band 0) each band
};

// One row: a band of 1 to 6, or 0 for all bands together.
struct PlaceRow {
    const char16_t* abbreviation;   // a stateTable row's, static
    std::int32_t zip;               // 0 for a state total
    int year;
    int band;
    std::vector<MeasureValue> values;   // one per measure, in order
};

// The measures of the rows placed in one year's catalogue, with the factor
// that turns the year's amounts into the dollars asked for (1: as published).
struct RowMeasures {
    std::vector<AnalysisMeasure> measures;
    std::vector<double> dollarFactors;   // one per measure; 1 for a count
};

// The rows of one place of a table; a band it has no record of gives no
// row. Returns whether it lacked one that was asked for.
bool appendPlaceRows(const TaxYearTable& table, const PlaceBands& place, const RowMeasures& measures,
                     RowBands bands, std::vector<PlaceRow>& rows);
