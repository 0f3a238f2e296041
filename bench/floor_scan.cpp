// The least a cold process can do to answer a question of every record of a
// table file: map it, add up one column over all records and print the sum.
// No places, no keys, no verification, no formatting: the floor that
// soi-table rank and zips are set against.
//
//   fw-bench-floor-scan TABLE.bin   a table of the latest year

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "data/table_format.h"
#include "data/tax_years.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const int fd = open(argv[1], O_RDONLY);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0 || info.st_size <= 0) return 1;
    const void* mapped = mmap(nullptr, std::size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped == MAP_FAILED) return 1;
    const auto* records = static_cast<const unsigned char*>(mapped);
    const TaxYear& year = latestTaxYear();
    const std::uint64_t recordSize = recordSizeFor(year.measureCount);
    const std::uint64_t count = std::uint64_t(info.st_size) / recordSize;
    const auto agi = std::uint64_t(findMeasureCode(year.catalogue, year.measureCount, u"A00100"));
    long long sum = 0;
    for (std::uint64_t i = 0; i < count; ++i) sum += recordValue(recordValuesOf(records + i * recordSize), agi);
    std::printf("%lld\n", sum);
    return 0;
}
