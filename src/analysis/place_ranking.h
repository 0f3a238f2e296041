#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/measure_value.h"
#include "analysis/zip_places.h"

// The ranking of places by one measure, apart from how it is written out.

enum class RankScope {
    state,    // the ZIP codes of one state
    country,  // every ZIP code of every state
    states,   // the state totals
};

struct RankRequest {
    RankScope scope = RankScope::country;
    const char16_t* state = nullptr;   // a stateTable abbreviation, for RankScope::state
    AnalysisMeasure measure;
    int band = 0;                      // 1 to 6; 0: all bands together
    bool share = false;                // a band's share of the place's all-band count or amount
    std::size_t limit = 10;
    bool fromBottom = false;
    bool withTies = false;             // past limit to the end of a tie at the cut
    double dollarFactor = 1.0;         // amounts of the table's year into dollars of another
    // By the change from another year's table: B - A, or with percent
    // (B - A) / |A| * 100, where B is the ranked table's value.
    const TaxYearTable* changeFrom = nullptr;
    AnalysisMeasure changeFromMeasure;   // the measure placed in changeFrom's year
    double changeFromFactor = 1.0;
    bool percent = false;
};

struct RankedPlace {
    std::size_t rank;                // 1 + the places ranked strictly above
    const char16_t* abbreviation;    // a stateTable row's, static
    std::int32_t zip;                // 0 for a state total
    std::u16string label;            // "California", "CA 90210"
    double value;                    // dollars or a count; a share in percent
    double count;                    // with share: the band's count or amount
    double total;                    // with share: the all-band count or amount
    double from;                     // with a change: year A's value
    double to;                       // and year B's
};

struct Ranking {
    std::vector<RankedPlace> places;   // best first, or with fromBottom lowest first
    std::size_t ranked = 0;            // places with a value
    std::size_t unavailable = 0;       // places left out: their value is unavailable
    std::size_t tiedPastCut = 0;       // places not shown that share the last shown one's rank
    bool intact = true;                // false: a check of the bytes failed, and nothing was ranked
    const TaxYearTable* damaged = nullptr;   // then the table whose check failed
};

// The walk of a state's or of every ZIP code reads the table as reading says
// (changeFrom as readingFrom), checking what it reads; the state
// totals are found by the window's lookup, so their bytes are the caller's
// to have checked. With a change, a place that either year lacks, or whose
// value either year leaves unavailable, is left out.
Ranking rankPlaces(const TaxYearTable& table, const RankRequest& request, const TableReading& reading = {},
                   const TableReading& readingFrom = {});
