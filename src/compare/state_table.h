#pragma once

#include <cstddef>
#include <string_view>

#include "data/state_facts.h"
#include "data/table_format.h"

using StateEntry = StateFacts;

inline constexpr std::size_t stateCount = keyOrderStateCount;   // the states the tables hold
inline constexpr int defaultStateA = 4;    // California
inline constexpr int defaultStateB = 42;   // Texas

// The 50 states by name, then the District of Columbia; the index is the item
// index of the (unsorted) state lists.
inline constexpr const auto& stateTable = stateFacts;

// The item index of the state with this abbreviation (capital letters), or
// -1 when no listed state has it.
int stateListIndex(std::u16string_view abbreviation);
