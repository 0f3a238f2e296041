// The least a cold process can do to answer a question of every record of a
// table file: map it, add up one column over all records and print the sum.
// No places, no keys, no verification, no formatting: the floor that
// soi-table rank and zips are set against.
//
//   fw-bench-floor-scan TABLE.bin   a table of the latest year

#include <cstdio>

#include "mapped_table.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const MappedTable table = mapLatestTable(argv[1]);
    if (table.records == nullptr) return 1;
    const auto agi = std::uint64_t(findMeasureCode(table.year.catalogue, table.year.measureCount, u"A00100"));
    long long sum = 0;
    for (std::uint64_t i = 0; i < table.count; ++i)
        sum += recordValue(recordValuesOf(table.records + i * table.recordSize), agi);
    std::printf("%lld\n", sum);
    return 0;
}
