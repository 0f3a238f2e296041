#pragma once

#include <cstddef>
#include <vector>

#include "data/measure_value.h"
#include "analysis/zip_places.h"

// Where one place stands among others by a measure: its rank, its
// percentile, and the quartiles of the others' values.

struct ScopeStanding {
    std::size_t ranked = 0;     // places of the scope with a value
    std::size_t rank = 0;       // 1 + the places with a higher value; 0 where the place has none
    double percentile = 0;      // of places at or below the place's value, in percent of ranked
    // By linear interpolation between the two nearest of the sorted values
    // (the i-th of n at (i - 1) / (n - 1)); unavailable where none is ranked.
    MeasureValue lowerQuartile{0.0, false};
    MeasureValue median{0.0, false};
    MeasureValue upperQuartile{0.0, false};
};

// The standing of a value (unavailable: the place has none) among values.
ScopeStanding standingAmong(MeasureValue value, std::vector<double> values);

// The value at p (0 to 1) of sorted values, as above.
double interpolatedQuantile(const std::vector<double>& sorted, double p);

// A place's value in each band and over all bands (index bandCount), and
// its standing in up to two scopes.
struct BandStanding {
    MeasureValue value{0.0, false};
    ScopeStanding inState;     // among its state's ZIP codes (a state total: unused)
    ScopeStanding inCountry;   // among the country's ZIP codes, or a state total among the states
};

struct PlaceStanding {
    BandStanding bands[bandCount + 1];
    bool intact = true;   // false: a check of the bytes failed
};

// For a ZIP code, its standing among its state's and the country's ZIP
// codes (one walk of every ZIP code, read as reading says); for a state total
// (zip 0), among the state totals, whose bytes are the caller's to have
// checked.
PlaceStanding placeStanding(const TaxYearTable& table, const AnalysisMeasure& measure, const char16_t* abbreviation,
                            std::int32_t zip, const TableReading& reading = {});
