// The column form's reader over arbitrary bytes: a small table's column form
// with fuzzed bytes written over it, or the input itself taken as one. It
// must never read outside the bytes, and whatever it takes for intact must be
// the column form made from the table.
#include <string>
#include <vector>

#include "tables/column_file.h"
#include "data/table_format.h"
#include "fuzz_table.h"
#include "convert/table_layout.h"

static const std::string tableSha256(tableSha256HexDigits, 'a');

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in{data, size};
    const std::uint8_t mode = in.byte();
    TaxYearTable table = tableLayout(taxYearAt((mode >> 2) & 1).year);
    const std::uint64_t records = 1 + in.byte() % 8;
    const std::vector<unsigned char> rows = [&] {
        std::vector<unsigned char> bytes(records * table.recordSize);
        for (std::uint64_t r = 0; r < records; ++r) {
            writeRecordKey(bytes.data() + r * table.recordSize, in.take(8));
            for (std::uint64_t m = 0; m < table.measureCount; m += 1 + in.byte() % 64)
                writeRecordValue(bytes.data() + r * table.recordSize, m, std::int32_t(in.take(4)));
        }
        return bytes;
    }();
    describeTableBytes(table, rows.data(), rows.size());
    const std::vector<unsigned char> derived = deriveColumnFile(table, tableSha256);

    std::vector<unsigned char> bytes;
    if (mode & 1) {
        bytes.assign(in.data, in.data + in.size);
    } else {
        bytes = derived;
        // Each change: an offset and a byte to put there.
        while (in.size >= 5) {
            const std::uint64_t at = in.take(4) % bytes.size();
            bytes[std::size_t(at)] = in.byte();
        }
    }
    ColumnFile columns;
    columns.path = "fuzzed";
    const std::uint64_t recorded = (mode & 2) ? derived.size() : bytes.size();
    if (useColumnBytes(bytes.data(), bytes.size(), table, recorded, tableSha256, columns) != ColumnOpening::opened) {
        FUZZ_REQUIRE(!columns.damage.empty());
        return 0;
    }
    FUZZ_REQUIRE(bytes.size() == derived.size());
    const ColumnLayout& layout = columns.layout;
    if (columnKeysIntact(columns, 0, records))
        for (std::uint64_t r = 0; r < records; ++r)
            FUZZ_REQUIRE(columnKey(bytes.data(), layout, r) == readRecordKey(rows.data() + r * table.recordSize));
    for (std::uint64_t m = 0; m <= table.measureCount; ++m) {
        const bool intact = columnValuesIntact(columns, m, 0, records);
        FUZZ_REQUIRE(m < table.measureCount || !intact);
        if (!intact) {
            FUZZ_REQUIRE(m == table.measureCount || !columns.damage.empty());
            continue;
        }
        for (std::uint64_t r = 0; r < records; ++r)
            FUZZ_REQUIRE(columnValue(bytes.data(), layout, m, r) ==
                         recordValue(recordValuesOf(rows.data() + r * table.recordSize), m));
    }
    return 0;
}
