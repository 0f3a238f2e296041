#pragma once

#include <cstdint>
#include <string>

#include "tables/check_place.h"
#include "data/table_format.h"
#include "convert/table_rules.h"

// The format and content rules of a table file, checked as its records go
// by. Every broken rule is counted and its first instance kept, so that one
// line per rule can say how often and where it starts.
struct BrokenRule {
    const char* what;   // null for a rule whose instances are messages of their own
    std::uint64_t count = 0;
    std::string first;
};

struct TableRules {
    BrokenRule order{"keys are not strictly ascending", 0, {}};
    BrokenRule repeated{nullptr, 0, {}};
    BrokenRule unlisted{"keys name a state outside the state list", 0, {}};
    BrokenRule badBand{"keys carry a band outside 1 to 6", 0, {}};
    BrokenRule twoStates{nullptr, 0, {}};
    BrokenRule noTotal{nullptr, 0, {}};
    BrokenRule noRemainder{nullptr, 0, {}};
    RecordKey previous = 0;
    std::uint64_t previousFirstAt = 0;   // first record of the run of keys equal to previous
    ZipOwners zipOwners;
    ReservedPlaceBands reservedBands;
};

void checkRecordKey(TableRules& rules, std::uint64_t record, RecordKey key, const DecodedKey& decoded, int state);

// Called as a place's first record comes, for the ZIP's owner.
void checkPlaceStart(TableRules& rules, const TablePlace& place);

// After the last record: one line on stderr per broken rule, naming
// tablePath. Returns 0 when every rule holds, 1 otherwise.
int reportTableRules(TableRules& rules, const char* tablePath);
