#include "data/tax_year_table.h"

#include <mutex>

#include "data/record_search.h"
#include "data/table_bytes.h"

static TaxYearTable table2022{catalogue2022, measureCount2022, recordSizeFor(measureCount2022), 0, nullptr};
static TaxYearTable table2023{catalogue2023, measureCount2023, recordSizeFor(measureCount2023), 0, nullptr};
static std::once_flag loaded2022;
static std::once_flag loaded2023;

void describeTableBytes(TaxYearTable& table, const unsigned char* data, std::uint64_t size) {
    table.records = data;
    table.recordCount = size % table.recordSize == 0 ? size / table.recordSize : 0;
}

static void loadYear(TaxYearTable& table, int year) {
    const unsigned char* data = nullptr;
    std::uint64_t size = 0;
    locateTableBytes(year, data, size);
    describeTableBytes(table, data, size);
}

void loadTaxYearTables() {
    std::call_once(loaded2022, [] { loadYear(table2022, 2022); });
    std::call_once(loaded2023, [] { loadYear(table2023, 2023); });
}

const TaxYearTable& taxYearTable(bool latest) {
    loadTaxYearTables();
    return latest ? table2023 : table2022;
}

RecordValues findRecord(const TaxYearTable& table, const char16_t* abbreviation, std::int32_t zip, std::int32_t band) {
    if (table.recordCount == 0) return nullptr;
    const RecordKey target = makeRecordKey(abbreviation[0], abbreviation[1], zip, band);
    const unsigned char* records = table.records;
    const std::uint64_t recordSize = table.recordSize;
    const std::uint64_t found = searchRecordKeys(
        table.recordCount, target, [&](std::uint64_t i) { return readUint64LE(records + i * recordSize); });
    if (found == table.recordCount) return nullptr;
    return records + found * recordSize + recordKeySize;
}
