#include "synth/synth_state.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "data/table_format.h"
#include "synth/synth_hash.h"

// A cell of a five-digit ZIP place, numbered without its state: a ZIP lies
// under one state only, so the number is unique across states. It is not a
// RecordKey and never one of the state total or remainder, which every state
// has under the same ZIP number; only ZIP places' cells are numbered so.
static std::uint64_t cellKey(int zip, int band) { return std::uint64_t(zip) * keyBandRadix + std::uint64_t(band); }

// The publication has no wage returns in its thinnest cells; the stand-in
// takes that many of its smallest ZIP cells.
std::vector<std::uint64_t> cellsWithoutWages(const YearFacts& facts, const std::vector<std::vector<ZipPlace>>& zipsByState) {
    struct Candidate { std::int32_t returns; std::uint64_t tie; std::uint64_t key; };
    std::vector<Candidate> candidates;
    for (const std::vector<ZipPlace>& zips : zipsByState)
        for (const ZipPlace& place : zips)
            for (int band = 1; band <= bandCount; ++band)
                if (!(place.bandsWithheld & bandBit(band)))
                    candidates.push_back({cellReturns(facts, place, band),
                                          hashOf(tagTie, std::uint64_t(place.zip), std::uint64_t(band)),
                                          cellKey(place.zip, band)});
    const std::size_t wanted = std::size_t(facts.recordsWithoutWages);
    auto smaller = [](const Candidate& a, const Candidate& b) {
        return a.returns != b.returns ? a.returns < b.returns : a.tie < b.tie;
    };
    std::nth_element(candidates.begin(), candidates.begin() + std::ptrdiff_t(wanted), candidates.end(), smaller);
    std::vector<std::uint64_t> keys;
    for (std::size_t i = 0; i < wanted; ++i) keys.push_back(candidates[i].key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

static Cell* largestIn(std::vector<Cell>& cells, int band, int column) {
    Cell* best = nullptr;
    for (Cell& cell : cells)
        if (cell.band == band && (!best || cell.values[std::size_t(column)] > best->values[std::size_t(column)]))
            best = &cell;
    return best;
}

// Scales the band's places so that their sum, the state total, is exactly the
// published figure; rounding leaves a few units, which the largest place takes.
static bool pinStateTotal(const YearPlan& plan, std::vector<Cell>& cells, const PinnedValue& pin, int column) {
    std::int64_t sum = 0;
    for (const Cell& cell : cells)
        if (cell.band == pin.band) sum += cell.values[std::size_t(column)];
    if (sum <= 0) return false;
    const double factor = double(pin.value) / double(sum);
    for (Cell& cell : cells) {
        if (cell.band != pin.band) continue;
        for (std::size_t i = 0; i < plan.columns.size(); ++i)
            if (int(i) == column || (pin.scaleAllAmounts && isAmount(plan.columns[i])))
                cell.values[i] = std::llround(double(cell.values[i]) * factor);
    }
    sum = 0;
    for (const Cell& cell : cells)
        if (cell.band == pin.band) sum += cell.values[std::size_t(column)];
    largestIn(cells, pin.band, column)->values[std::size_t(column)] += pin.value - sum;
    return true;
}

// Pins a value of one place, or returns false when the place has no such record.
static bool pinPlace(std::vector<Cell>& cells, const PinnedValue& pin, int column) {
    for (Cell& cell : cells)
        if (cell.zip == pin.zip && cell.band == pin.band) {
            cell.values[std::size_t(column)] = pin.value;
            return true;
        }
    return false;
}

bool buildState(const YearPlan& plan, const SynthState& state, const std::vector<ZipPlace>& zips,
                       const std::vector<std::uint64_t>& withoutWages, StateRows& rows, std::string& problem) {
    const YearFacts& facts = *plan.facts;
    rows.places.clear();
    for (const ZipPlace& place : zips) {
        for (int band = 1; band <= bandCount; ++band) {
            if (place.bandsWithheld & bandBit(band)) continue;
            const bool noWages = std::binary_search(withoutWages.begin(), withoutWages.end(), cellKey(place.zip, band));
            rows.places.emplace_back();
            fillCell(plan, place, band, cellReturns(facts, place, band), noWages, rows.places.back());
        }
    }
    const ZipPlace remainder = remainderPlaceOf(facts, state);
    for (int band = 1; band <= bandCount; ++band) {
        rows.places.emplace_back();
        fillCell(plan, remainder, band, cellReturns(facts, remainder, band), false, rows.places.back());
    }

    // State totals first: their scaling would move a pinned place value.
    for (bool totals : {true, false}) {
        for (int p = 0; p < facts.pinCount; ++p) {
            const PinnedValue& pin = facts.pins[p];
            if (std::strcmp(pin.abbreviation, state.abbreviation) != 0 || (pin.zip == stateTotalZip) != totals) continue;
            const int column = columnOf(plan, pin.code);
            if (column < 0 || !(totals ? pinStateTotal(plan, rows.places, pin, column) : pinPlace(rows.places, pin, column))) {
                problem = std::string("cannot pin ") + pin.code + " of " + pin.abbreviation + " " + std::to_string(pin.zip);
                return false;
            }
        }
        // Net losses never go past the year's smallest published value,
        // which belongs to one place alone.
        const std::int64_t lossFloor = smallestPinned(facts) + 1;
        if (totals)
            for (Cell& cell : rows.places)
                for (std::int64_t& v : cell.values) v = std::max(v, lossFloor);
    }

    const std::size_t width = plan.columns.size();
    rows.totals.assign(bandCount, Cell{stateTotalZip, 0, std::vector<std::int64_t>(width, 0)});
    std::vector<std::int64_t> largest(bandCount * width, INT64_MIN);
    for (int band = 1; band <= bandCount; ++band) rows.totals[std::size_t(band - 1)].band = band;
    for (const Cell& cell : rows.places)
        for (std::size_t i = 0; i < width; ++i) {
            rows.totals[std::size_t(cell.band - 1)].values[i] += cell.values[i];
            std::int64_t& most = largest[std::size_t(cell.band - 1) * width + i];
            most = std::max(most, cell.values[i]);
        }
    // A state total stays at least as large as any of its places even where
    // losses elsewhere outweigh it; the unpublished remainder absorbs the gap.
    for (int band = 1; band <= bandCount; ++band)
        for (std::size_t i = 0; i < width; ++i) {
            std::int64_t& total = rows.totals[std::size_t(band - 1)].values[i];
            const std::int64_t gap = largest[std::size_t(band - 1) * width + i] - total;
            if (gap <= 0) continue;
            total += gap;
            rows.places[rows.places.size() - bandCount + std::size_t(band - 1)].values[i] += gap;
        }
    for (const std::vector<Cell>* group : {&rows.totals, &rows.places})
        for (const Cell& cell : *group)
            for (std::int64_t v : cell.values)
                if (v < INT32_MIN || v > INT32_MAX) {
                    problem = std::string("a value of ") + state.abbreviation + " leaves the 32-bit range";
                    return false;
                }
    return true;
}

