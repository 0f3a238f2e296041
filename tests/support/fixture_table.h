#pragma once

// Tax-year tables built in memory, in the record layout of the shipped files:
// of any catalogue, or of the small one here of four measures.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/table_format.h"
#include "data/tax_year_table.h"

inline constexpr MeasureDef fixtureCatalogue[] = {
    {u"N1", u"Number of returns"},
    {u"A00200", u"Salaries and wages amount"},
    {u"N00200", u"Number of returns with salaries and wages"},
    {u"A00900", u"Business or professional net income (less loss) amount"},
};
inline constexpr std::uint64_t fixtureMeasureCount = std::size(fixtureCatalogue);

struct FixtureRecord {
    RecordKey key;
    std::vector<std::int32_t> values;   // missing trailing values are 0

    FixtureRecord(RecordKey recordKey, std::vector<std::int32_t> recordValues)
        : key(recordKey), values(std::move(recordValues)) {}
    FixtureRecord(const char16_t* state, std::int32_t zip, std::int32_t band, std::vector<std::int32_t> recordValues)
        : key(makeRecordKey(state[0], state[1], zip, band)), values(std::move(recordValues)) {}
};

// The records' bytes back to back, as given (a table wants them in ascending
// key order), so that a test can place them at any offset of a buffer.
inline std::vector<unsigned char> fixtureTableBytes(std::uint64_t measureCount, const std::vector<FixtureRecord>& records) {
    const std::uint64_t recordSize = recordSizeFor(measureCount);
    std::vector<unsigned char> out(records.size() * recordSize, 0);
    for (std::size_t r = 0; r < records.size(); ++r) {
        unsigned char* record = out.data() + r * recordSize;
        writeRecordKey(record, records[r].key);
        for (std::uint64_t i = 0; i < measureCount && i < records[r].values.size(); ++i)
            writeRecordValue(record, i, records[r].values[i]);
    }
    return out;
}

// Of the four-measure catalogue: N1, A00200, N00200, A00900.
inline std::vector<unsigned char> fixtureBytes(const std::vector<FixtureRecord>& records) {
    return fixtureTableBytes(fixtureMeasureCount, records);
}

// Years of the fixture's own, all with its catalogue.
inline constexpr TaxYear fixtureYear2022{2022, 2022, fixtureCatalogue, fixtureMeasureCount, "22zpallagi.csv",
                                         TableOrigin::published};
inline constexpr TaxYear fixtureYear2023{2023, 2023, fixtureCatalogue, fixtureMeasureCount, "23zpallagi.csv",
                                         TableOrigin::published};
inline constexpr TaxYear fixtureStandIn2023{2023, 2023, fixtureCatalogue, fixtureMeasureCount, "23zpallagi.csv",
                                            TableOrigin::standIn};

inline TaxYearTable fixtureTable(const std::vector<unsigned char>& bytes, const TaxYear& year = fixtureYear2023) {
    TaxYearTable table = unloadedTable(year);
    describeTableBytes(table, bytes.data(), bytes.size());
    return table;
}
