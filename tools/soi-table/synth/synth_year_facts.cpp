#include "synth/synth_year_facts.h"

#include <algorithm>
#include <iterator>

#include "data/table_format.h"

static constexpr PinnedValue pins2022[] = {
    {"CA", stateTotalZip, 6, "A02650", 1050210809, true},
    {"NY", 10022, 6, "A26270", -342198, false},
    {"UT", 84112, 1, "A00300", -1, false},
};
static constexpr PinnedValue pins2023[] = {
    {"CA", stateTotalZip, 6, "A02650", 1088401296, true},
    {"CA", stateTotalZip, 1, "N00200", 2896460, false},
    {"CA", stateTotalZip, 1, "A00200", 40538163, false},
    {"CA", 94027, 6, "A26270", -529424, false},
};

// Oldest first.
static const YearFacts yearFacts[] = {
    {2022, true, 27588, 12645, 1.0, 1.0, 0, 5, pins2022, int(std::size(pins2022))},
    {2023, false, 27689, 12031, 1.012, 1.035, 5, 10, pins2023, int(std::size(pins2023))},
};

bool yearFactsOf(int year, YearFacts& facts) {
    const YearFacts* nearest = nullptr;
    for (const YearFacts& f : yearFacts)
        if (f.year <= year) nearest = &f;
    if (nearest == nullptr) return false;
    facts = *nearest;
    facts.year = year;
    return true;
}

std::int32_t smallestPinned(const YearFacts& facts) {
    std::int32_t smallest = 0;
    for (int p = 0; p < facts.pinCount; ++p) smallest = std::min(smallest, facts.pins[p].value);
    return smallest;
}
