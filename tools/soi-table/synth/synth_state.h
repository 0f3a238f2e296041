#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "synth/synth_columns.h"
#include "synth/synth_geography.h"
#include "synth/synth_value_model.h"

// A state's rows: its places' cells, the published figures pinned, the
// state totals as their sums.

struct StateRows {
    std::vector<Cell> totals;   // bands 1..6 of ZIP 0
    std::vector<Cell> places;   // five-digit ZIP cells, then the remainder's six
};

// The cells of all states' ZIP places that the year publishes without wage
// returns, as cellKey numbers, sorted.
std::vector<std::uint64_t> cellsWithoutWages(const YearFacts& facts, const std::vector<std::vector<ZipPlace>>& zipsByState);

// False, with the problem, when a figure cannot be pinned or a value leaves
// the 32-bit range.
bool buildState(const YearPlan& plan, const SynthState& state, const std::vector<ZipPlace>& zips,
                const std::vector<std::uint64_t>& withoutWages, StateRows& rows, std::string& problem);
