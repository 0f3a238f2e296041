#pragma once

#include <cstdint>
#include <vector>

#include "data/tax_year_table.h"

// A table's bytes built the way the file format lays them out, so tests can
// place them at any offset of a buffer.
struct FixtureRecord {
    RecordKey key;
    std::vector<std::int32_t> values;   // missing trailing values are 0
};

inline void appendLE(std::vector<unsigned char>& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

inline std::vector<unsigned char> fixtureTableBytes(std::uint64_t measureCount, const std::vector<FixtureRecord>& records) {
    std::vector<unsigned char> out;
    for (const FixtureRecord& r : records) {
        appendLE(out, r.key, 8);
        for (std::uint64_t i = 0; i < measureCount; ++i)
            appendLE(out, std::uint32_t(i < r.values.size() ? r.values[i] : 0), 4);
    }
    return out;
}
