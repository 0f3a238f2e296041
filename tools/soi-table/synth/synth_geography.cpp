#include "synth/synth_geography.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "data/table_format.h"
#include "synth/synth_hash.h"

static constexpr double remainderShare = 0.006;   // of a state's returns

static bool parsePrefixes(const char* list, std::vector<int>& prefixes) {
    const char* p = list;
    while (*p) {
        int first = 0, last = 0;
        if (std::sscanf(p, "%d", &first) != 1) return false;
        while (*p >= '0' && *p <= '9') ++p;
        last = first;
        if (*p == '-') {
            ++p;
            if (std::sscanf(p, "%d", &last) != 1) return false;
            while (*p >= '0' && *p <= '9') ++p;
        }
        for (int prefix = first; prefix <= last; ++prefix) prefixes.push_back(prefix);
        if (*p == ',') ++p;
    }
    return true;
}

static const KnownPlace* knownPlaceOf(int zip) {
    for (const KnownPlace& place : knownPlaces)
        if (place.zip == zip) return &place;
    return nullptr;
}

// Most years' ZIP sets agree; a few codes per thousand drop out in one year
// or the other. Within a prefix, low-numbered codes are the ones in use.
bool selectZips(const YearFacts& facts, const SynthState& state, int count, std::vector<ZipPlace>& zips) {
    std::vector<int> prefixes;
    if (!parsePrefixes(state.zipPrefixes, prefixes)) return false;
    std::vector<int> chosen;
    std::vector<std::pair<double, int>> ranked;
    for (const KnownPlace& place : knownPlaces) {
        if (std::strcmp(place.abbreviation, state.abbreviation) != 0) continue;
        if (std::find(prefixes.begin(), prefixes.end(), place.zip / 100) == prefixes.end()) return false;
        if (std::find(chosen.begin(), chosen.end(), place.zip) == chosen.end()) chosen.push_back(place.zip);
    }
    for (int prefix : prefixes) {
        for (int last = 1; last < 100; ++last) {
            const int zip = prefix * 100 + last;
            if (zip < lowestPublishedZip || zip > highestPublishedZip) continue;
            if (std::find(chosen.begin(), chosen.end(), zip) != chosen.end()) continue;
            const std::uint64_t drop = hashOf(tagDrop, std::uint64_t(zip)) % 1000;
            if (drop >= facts.droppedFrom && drop < facts.droppedTo) continue;
            ranked.push_back({last / 100.0 + 0.9 * unitOf(hashOf(tagPick, std::uint64_t(zip))), zip});
        }
    }
    if (count < int(chosen.size()) || count > int(chosen.size() + ranked.size())) return false;
    std::sort(ranked.begin(), ranked.end());
    for (std::size_t i = 0; int(chosen.size()) < count; ++i) chosen.push_back(ranked[i].second);
    std::sort(chosen.begin(), chosen.end());

    std::vector<double> sizes;
    double sizeSum = 0;
    for (int zip : chosen) {
        sizes.push_back(std::exp(0.9 * normalOf(hashOf(tagSize, std::uint64_t(zip)))));
        sizeSum += sizes.back();
    }
    const double stateReturns = state.returnsThousands * 1000.0 * facts.returnsGrowth * (1 - remainderShare);
    zips.clear();
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        const int zip = chosen[i];
        const KnownPlace* known = knownPlaceOf(zip);
        double affluence = std::exp(0.3 * normalOf(hashOf(tagAffluence, std::uint64_t(zip))));
        if (known && known->affluence > 0) affluence = known->affluence;
        unsigned withheld = 0;
        for (const KnownPlace& place : knownPlaces)
            if (place.zip == zip && place.withheldYear == facts.year) withheld |= place.bandsWithheld;
        zips.push_back({zip, std::uint64_t(zip), stateReturns * sizes[i] / sizeSum, affluence * state.incomeLevel, withheld});
    }
    return true;
}

// Largest-remainder apportionment of the year's ZIP count over the states.
std::vector<int> zipCountsOf(const YearFacts& facts) {
    double weightSum = 0;
    for (const SynthState& state : synthStates) weightSum += state.zipWeight;
    std::vector<int> counts(synthStateCount);
    std::vector<std::pair<double, int>> remainders;
    int given = 0;
    for (int s = 0; s < synthStateCount; ++s) {
        const double exact = facts.zipPlaces * synthStates[s].zipWeight / weightSum;
        counts[s] = int(exact);
        given += counts[s];
        remainders.push_back({-(exact - counts[s]), s});
    }
    std::sort(remainders.begin(), remainders.end());
    for (int i = 0; given < facts.zipPlaces; ++i, ++given) ++counts[remainders[i].second];
    return counts;
}


ZipPlace remainderPlaceOf(const YearFacts& facts, const SynthState& state) {
    return {remainderZip, std::uint64_t(remainderZip + 1 + state.fips),
            state.returnsThousands * 1000.0 * facts.returnsGrowth * remainderShare, state.incomeLevel, 0};
}
