// The least a cold process can do to answer the peers' question from a table
// file: map it, binary-search the twelve keys (California and Texas,
// statewide, six bands) and print their salaries and wages amounts, twelve
// numbers. No catalogue search, no evaluation, no formatting, no texts: the
// floor that soi-table compare and export are set against.
//
//   fw-bench-floor TABLE2023.bin

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "data/measure_catalogue.h"
#include "data/tax_year_table.h"

// A00200 in the 2023 catalogue.
static constexpr std::uint64_t wagesColumn = 20;
static constexpr std::uint64_t recordSize = recordSizeFor(measureCount2023);

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const int fd = open(argv[1], O_RDONLY);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0 || info.st_size <= 0) return 1;
    const void* mapped = mmap(nullptr, std::size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped == MAP_FAILED) return 1;
    const auto* records = static_cast<const unsigned char*>(mapped);
    const std::uint64_t count = std::uint64_t(info.st_size) / recordSize;
    for (const char* state : {"CA", "TX"}) {
        for (std::uint64_t band = 1; band <= 6; ++band) {
            const std::uint64_t target = (std::uint64_t(state[0]) * 128 + std::uint64_t(state[1])) * 800000 + band;
            std::uint64_t lo = 0;
            std::uint64_t hi = count;
            while (lo < hi) {
                const std::uint64_t mid = lo + (hi - lo) / 2;
                const std::uint64_t key = readUint64LE(records + mid * recordSize);
                if (key == target) {
                    std::printf("%s %d %d\n", state, int(band), int(readInt32LE(records + mid * recordSize + 8 +
                                                                               4 * wagesColumn)));
                    break;
                }
                if (key < target)
                    lo = mid + 1;
                else
                    hi = mid;
            }
        }
    }
    return 0;
}
