#include "column_walk.h"

#include <algorithm>

#include "column_file.h"
#include "table_files.h"

// The first record whose key is not below target; each key verified before
// it is read, and false where one fails.
static bool firstKeyFrom(ColumnFile& columns, RecordKey target, std::uint64_t& first) {
    std::uint64_t lo = 0;
    std::uint64_t hi = columns.layout.recordCount;
    while (lo < hi) {
        const std::uint64_t mid = lo + (hi - lo) / 2;
        if (!columnKeysIntact(columns, mid, mid + 1)) return false;
        if (columnKey(columns.bytes, columns.layout, mid) < target)
            lo = mid + 1;
        else
            hi = mid;
    }
    first = lo;
    return true;
}

// Each place's bands are put together in records of the table's own form,
// of which only the columns asked for are written: the visits evaluate
// measures on them as on the table's records.
static bool visitColumnPlaces(const TaxYearTable& table, ColumnFile& columns, const char16_t* abbreviation,
                              const std::vector<std::uint64_t>& wanted,
                              const std::function<void(const PlaceBands&)>& visit) {
    const ColumnLayout& layout = columns.layout;
    if (columns.bytes == nullptr) return false;
    std::uint64_t first = 0;
    std::uint64_t last = layout.recordCount;
    if (abbreviation != nullptr &&
        !(firstKeyFrom(columns, makeRecordKey(abbreviation[0], abbreviation[1], stateTotalZip + 1, 0), first) &&
          firstKeyFrom(columns, makeRecordKey(abbreviation[0], abbreviation[1], remainderZip, 0), last)))
        return false;
    if (!columnKeysIntact(columns, first, last)) return false;
    // Verified in file order, so that of two damaged columns the first is named.
    std::vector<std::uint64_t> read(wanted);
    std::sort(read.begin(), read.end());
    read.erase(std::unique(read.begin(), read.end()), read.end());
    for (const std::uint64_t column : read)
        if (!columnValuesIntact(columns, column, first, last)) return false;

    std::vector<unsigned char> bands(std::size_t(bandCount * table.recordSize), 0);
    PlaceGathering places(visit);
    for (std::uint64_t i = first; i < last; ++i) {
        std::int32_t band = 0;
        PlaceBands* place = places.placeOf(columnKey(columns.bytes, layout, i), band);
        if (place == nullptr) continue;
        unsigned char* record = bands.data() + std::size_t(band - 1) * table.recordSize;
        for (const std::uint64_t column : read)
            writeRecordValue(record, column, columnValue(columns.bytes, layout, column, i));
        place->bands[band - 1] = recordValuesOf(record);
    }
    places.finish();
    return true;
}

TableReading tableReadingOf(const TaxYearTable& table, const TableBytesCheck& intact) {
    ColumnFile* columns = tableColumnFile(table);
    if (columns == nullptr) return {intact};
    return {intact, [&table, columns](const char16_t* abbreviation, const std::vector<std::uint64_t>& wanted,
                                      const std::function<void(const PlaceBands&)>& visit) {
                return visitColumnPlaces(table, *columns, abbreviation, wanted, visit);
            }};
}
