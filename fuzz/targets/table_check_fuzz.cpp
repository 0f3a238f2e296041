// The table check over arbitrary table bytes: any size, any keys in any
// order. It must end with its verdict, never read outside the bytes.
#include "tables/check.h"
#include "data/table_format.h"
#include "fuzz_table.h"
#include "convert/table_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in{data, size};
    const std::uint8_t mode = in.byte();
    const int year = taxYearAt((mode >> 2) & 1).year;
    const std::vector<unsigned char> table = fuzzTableBytes(in, mode, tableLayout(year).recordSize);
    const int status = checkTableBytes(year, "fuzzed", table.data(), table.size());
    FUZZ_REQUIRE(status == 0 || status == 1);
    if (status == 0) {
        // Passing means whole records under strictly ascending keys at least.
        const std::uint64_t recordSize = tableLayout(year).recordSize;
        FUZZ_REQUIRE(!table.empty() && table.size() % recordSize == 0);
        for (std::uint64_t at = recordSize; at < table.size(); at += recordSize)
            FUZZ_REQUIRE(readRecordKey(table.data() + at - recordSize) < readRecordKey(table.data() + at));
    }
    return 0;
}
