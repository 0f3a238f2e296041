#pragma once

#include <cstdint>
#include <vector>

#include "synth/synth_columns.h"
#include "synth/synth_geography.h"

// The values of one cell (a place in a band) from the place's size and
// affluence: its returns spread over the bands, and every item from them.

struct Cell {
    int zip;
    int band;
    std::vector<std::int64_t> values;
};

// The returns of a place in a band, before any figure is pinned.
std::int32_t cellReturns(const YearFacts& facts, const ZipPlace& place, int band);

// withoutWages: the cell is one of the thinnest, published with no wage returns.
void fillCell(const YearPlan& plan, const ZipPlace& place, int band, std::int32_t returns, bool withoutWages,
              Cell& cell);
