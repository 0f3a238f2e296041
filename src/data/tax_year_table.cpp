/*
 * Loads the tables of the known years once and finds records in them. Each table starts as an
 * unloaded descriptor, gets its bytes from locateTableBytes, and is usable only if
 * describeTableBytes leaves a nonzero recordCount. findRecord then does a binary search directly
 * on those bytes, so the pointers it returns are valid as long as the bytes are.
 */
#include "data/tax_year_table.h"

#include <vector>

#include "data/record_search.h"
#include "data/table_bytes.h"

TaxYearTable unloadedTable(const TaxYear& year) {
    return {year, year.catalogue, year.measureCount, recordSizeFor(year.measureCount), 0, nullptr};
}

void describeTableBytes(TaxYearTable& table, const unsigned char* data, std::uint64_t size) {
    table.records = data;
    // With 660-byte records, 1320 bytes make 2 records and 1321 make 0. A table that could not be
    // had arrives with size 0 and also counts 0.
    table.recordCount = size % table.recordSize == 0 ? size / table.recordSize : 0;
}

static TaxYearTable loadYear(const TaxYear& year) {
    TaxYearTable table = unloadedTable(year);
    const unsigned char* data = nullptr;
    std::uint64_t size = 0;
    locateTableBytes(year, data, size);
    describeTableBytes(table, data, size);
    return table;
}

// Made once, by the first caller, while any other caller waits; read-only after.
static const std::vector<TaxYearTable>& loadedTables() {
    static const std::vector<TaxYearTable> tables = [] {
        std::vector<TaxYearTable> loaded;
        for (const TaxYear& year : taxYears()) loaded.push_back(loadYear(year));
        return loaded;
    }();
    return tables;
}

const TaxYearTable& taxYearTable(int year) {
    // Static because unknownTable keeps a reference to it.
    static const TaxYear unknownYear{0, 0, nullptr, 0, "", TableOrigin::standIn};
    static const TaxYearTable unknownTable = unloadedTable(unknownYear);
    for (const TaxYearTable& table : loadedTables())
        if (table.year.year == year) return table;
    return unknownTable;
}

RecordValues findRecord(const TaxYearTable& table, const char16_t* abbreviation, std::int32_t zip, std::int32_t band) {
    // Returns before records, which may be null, is used.
    if (table.recordCount == 0) return nullptr;
    const RecordKey target = makeRecordKey(abbreviation[0], abbreviation[1], zip, band);
    const unsigned char* records = table.records;
    const std::uint64_t recordSize = table.recordSize;
    const std::uint64_t found = searchRecordKeys(
        table.recordCount, target, [&](std::uint64_t i) { return readRecordKey(records + i * recordSize); });
    // The search reports a miss as the count itself, one past the last valid index.
    if (found == table.recordCount) return nullptr;
    return recordValuesOf(records + found * recordSize);
}
