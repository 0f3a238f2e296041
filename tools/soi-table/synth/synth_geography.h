#pragma once

#include <cstdint>
#include <vector>

#include "synth/synth_places.h"
#include "synth/synth_year_facts.h"

// Which places a state has in a year and how many returns each files.

struct ZipPlace {
    int zip;
    std::uint64_t identity;   // what its numbers are hashed from; remainders differ by state
    double returns;     // this year's returns of the place, all bands
    double affluence;   // 1 = the nation's average
    unsigned bandsWithheld;
};

// The number of five-digit ZIP places of each state in synthStates' order.
std::vector<int> zipCountsOf(const YearFacts& facts);

// The state's `count` five-digit ZIP places, by ZIP; false when its prefixes
// cannot hold them or its known places.
bool selectZips(const YearFacts& facts, const SynthState& state, int count, std::vector<ZipPlace>& zips);

// The state's remainder (ZIP 99999): the returns published under no ZIP.
ZipPlace remainderPlaceOf(const YearFacts& facts, const SynthState& state);
