// The least a cold process can do to answer the peers' question from a table
// file: map it, binary-search the twelve keys (California and Texas,
// statewide, six bands) and print their salaries and wages amounts, twelve
// numbers. No evaluation, no formatting, no texts: the floor that soi-table
// compare and export are set against.
//
//   fw-bench-floor TABLE.bin   a table of the latest year

#include <cstdio>

#include "mapped_table.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const MappedTable table = mapLatestTable(argv[1]);
    if (table.records == nullptr) return 1;
    const auto wages = std::uint64_t(findMeasureCode(table.year.catalogue, table.year.measureCount, u"A00200"));
    for (const char16_t* state : {u"CA", u"TX"}) {
        for (std::int32_t band = 1; band <= bandCount; ++band) {
            const RecordKey target = makeRecordKey(state[0], state[1], stateTotalZip, band);
            std::uint64_t lo = 0;
            std::uint64_t hi = table.count;
            while (lo < hi) {
                const std::uint64_t mid = lo + (hi - lo) / 2;
                const unsigned char* record = table.records + mid * table.recordSize;
                const RecordKey key = readRecordKey(record);
                if (key == target) {
                    std::printf("%c%c %d %d\n", char(state[0]), char(state[1]), int(band),
                                int(recordValue(recordValuesOf(record), wages)));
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
