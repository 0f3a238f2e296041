#include "compare/state_table.h"

int stateListIndex(std::u16string_view abbreviation) {
    // Exact comparison of the whole text: "CA" gives 4, "ca" and "C" give -1.
    for (std::size_t i = 0; i < stateCount; ++i)
        if (abbreviation == stateTable[i].abbreviation) return int(i);
    return -1;
}
