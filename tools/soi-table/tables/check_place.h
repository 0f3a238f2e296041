#pragma once

#include <cstdint>

// A place of a table: the run of records that share a state and ZIP. The
// check's rules and its figures both take each one as its run ends.
struct TablePlace {
    int state = -1;   // in keyOrderStates; -1 for a state outside the list
    std::int32_t zip = -1;
    unsigned bands = 0;   // bandBit of each band present
    std::uint64_t firstRecord = 0;
};
