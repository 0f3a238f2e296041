// findRecord over arbitrary table bytes and any query: whatever it returns
// lies inside the table, on a record's values, under the key asked for; on a
// table whose keys are strictly ascending it finds exactly the records a
// scan finds.
#include "data/table_format.h"
#include "data/tax_year_table.h"
#include "fuzz_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in{data, size};
    const std::uint8_t mode = in.byte();
    const bool latest = (mode & 4) != 0;
    const char16_t abbreviation[2] = {char16_t(in.take(2)), char16_t(in.take(2))};
    const std::int32_t zip = (mode & 8) ? in.i32() : std::int32_t(in.u32() % zipNumberCount);
    const std::int32_t band = (mode & 8) ? in.i32() : std::int32_t(in.byte() % keyBandRadix);

    TaxYearTable table = unloadedTable(taxYearAt(latest ? 1 : 0));
    const std::vector<unsigned char> bytes = fuzzTableBytes(in, mode, table.recordSize);
    describeTableBytes(table, bytes.empty() ? nullptr : bytes.data(), bytes.size());
    if (bytes.empty()) FUZZ_REQUIRE(table.recordCount == 0);

    const RecordKey target = makeRecordKey(abbreviation[0], abbreviation[1], zip, band);
    const RecordValues found = findRecord(table, abbreviation, zip, band);

    bool ascending = true;
    std::uint64_t scanned = table.recordCount;
    for (std::uint64_t r = 0; r < table.recordCount; ++r) {
        const RecordKey key = readRecordKey(bytes.data() + r * table.recordSize);
        if (r > 0 && key <= readRecordKey(bytes.data() + (r - 1) * table.recordSize)) ascending = false;
        if (key == target && scanned == table.recordCount) scanned = r;
    }

    if (found == nullptr) {
        FUZZ_REQUIRE(!ascending || scanned == table.recordCount);
        return 0;
    }
    FUZZ_REQUIRE(table.recordCount > 0);
    FUZZ_REQUIRE(found >= recordValuesOf(bytes.data()));
    const std::uint64_t offset = std::uint64_t(found - recordValuesOf(bytes.data()));
    FUZZ_REQUIRE(offset % table.recordSize == 0 && offset / table.recordSize < table.recordCount);
    FUZZ_REQUIRE(readRecordKey(bytes.data() + offset) == target);
    if (ascending) FUZZ_REQUIRE(offset / table.recordSize == scanned);
    return 0;
}
