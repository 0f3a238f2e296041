#pragma once

#include <cstdint>
#include <vector>

#include "data/table_format.h"

// A table's bytes built the way the file format lays them out, so tests can
// place them at any offset of a buffer.
struct FixtureRecord {
    RecordKey key;
    std::vector<std::int32_t> values;   // missing trailing values are 0
};

inline std::vector<unsigned char> fixtureTableBytes(std::uint64_t measureCount, const std::vector<FixtureRecord>& records) {
    const std::uint64_t recordSize = recordSizeFor(measureCount);
    std::vector<unsigned char> out(records.size() * recordSize, 0);
    for (std::size_t r = 0; r < records.size(); ++r) {
        unsigned char* record = out.data() + r * recordSize;
        writeRecordKey(record, records[r].key);
        for (std::uint64_t i = 0; i < measureCount && i < records[r].values.size(); ++i)
            writeRecordValue(record, i, records[r].values[i]);
    }
    return out;
}
