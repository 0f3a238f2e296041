#pragma once

#include <cstdint>
#include <string>

// A place of a table: the run of records that share a state and ZIP. The
// check's rules and its figures both take each one as its run ends.
struct TablePlace {
    int state = -1;   // in keyOrderStates; -1 for a state outside the list
    std::int32_t zip = -1;
    unsigned bands = 0;   // bandBit of each band present
};

// "MA 01003"; state is a listed one.
std::string placeText(int state, std::int32_t zip);

// The bands missing from a set, as "4,5".
std::string missingBandList(unsigned bands);
