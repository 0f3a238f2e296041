// The least a cold process can do to answer a question of every record of a
// table file: map it, add up one column over all records and print the sum.
// No places, no keys, no verification, no formatting: the floor that
// soi-table rank and zips are set against.
//
//   fw-bench-floor-scan TABLE.bin   a table of the latest year

#include <cstdio>

#include "data/table_format.h"
#include "data/tax_years.h"
#include "mapped_table.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::uint64_t size = 0;
    const unsigned char* records = mapWholeFile(argv[1], size);
    if (records == nullptr) return 1;
    const TaxYear& year = latestTaxYear();
    const std::uint64_t recordSize = recordSizeFor(year.measureCount);
    const std::uint64_t count = size / recordSize;
    const auto agi = std::uint64_t(findMeasureCode(year.catalogue, year.measureCount, u"A00100"));
    long long sum = 0;
    for (std::uint64_t i = 0; i < count; ++i) sum += recordValue(recordValuesOf(records + i * recordSize), agi);
    std::printf("%lld\n", sum);
    return 0;
}
