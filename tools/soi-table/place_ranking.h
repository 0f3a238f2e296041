#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis_measure.h"
#include "zip_places.h"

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
    bool share = false;                // a count's share of the place's all-band count
    std::size_t limit = 10;
    bool fromBottom = false;
};

struct RankedPlace {
    std::size_t rank;                // 1 + the places ranked strictly above
    const char16_t* abbreviation;    // a stateTable row's, static
    std::int32_t zip;                // 0 for a state total
    std::u16string label;            // "California", "CA 90210"
    double value;                    // dollars or a count; a share in percent
    double count;                    // with share: the band's count
    double total;                    // with share: the all-band count
};

struct Ranking {
    std::vector<RankedPlace> places;   // best first, or with fromBottom lowest first
    std::size_t ranked = 0;            // places with a value
    std::size_t unavailable = 0;       // places left out: their value is unavailable
    bool intact = true;                // false: a check of the bytes failed, and nothing was ranked
};

// The walk of a state's or of every ZIP code checks the bytes it reads with
// intact, as forEachZipPlace does; the state totals are found by the
// window's lookup, so their bytes are the caller's to have checked.
Ranking rankPlaces(const TaxYearTable& table, const RankRequest& request, const TableBytesCheck& intact = {});
