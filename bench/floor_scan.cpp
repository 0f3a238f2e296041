// The least a cold process can do to answer a question of every record of a
// table file: map it, add up one column over all records and print the sum.
// No places, no keys, no formatting: the floor that soi-table rank and zips
// are set against. With --blocks it also hashes every block of the table
// with the tool's own block hash (XXH3 of each 4 KiB block, each just before
// the records in it are read), on one thread, without comparing the hashes
// to anything: the floor of a walk that verifies what it reads.
//
//   fw-bench-floor-scan [--blocks] TABLE.bin   a table of the latest year

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "tables/file_digest.h"
#include "mapped_table.h"
#include "tables/table_record.h"

int main(int argc, char** argv) {
    const bool blocks = argc == 3 && std::strcmp(argv[1], "--blocks") == 0;
    if (argc != 2 && !blocks) return 2;
    const MappedTable table = mapLatestTable(argv[argc - 1]);
    if (table.records == nullptr) return 1;
    const auto agi = std::uint64_t(findMeasureCode(table.year.catalogue, table.year.measureCount, u"A00100"));
    const std::uint64_t size = table.count * table.recordSize;
    long long sum = 0;
    std::uint64_t hashes = 0;
    std::uint64_t hashedTo = blocks ? 0 : size;
    for (std::uint64_t i = 0; i < table.count; ++i) {
        for (const std::uint64_t end = std::min(size, (i + 1) * table.recordSize); hashedTo < end;
             hashedTo += tableBlockSize)
            hashes ^= blockHash(table.records + hashedTo, std::min(tableBlockSize, size - hashedTo));
        sum += recordValue(recordValuesOf(table.records + i * table.recordSize), agi);
    }
    std::printf("%lld\n", sum);
    if (blocks) std::printf("%016llx\n", static_cast<unsigned long long>(hashes));
    return 0;
}
