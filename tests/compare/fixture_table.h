#pragma once

// A small tax-year table built in memory, in the record layout of the shipped
// files, with a catalogue of four measures.

#include <cstdint>
#include <string>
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
    const char16_t* state;
    std::int32_t zip;
    std::int32_t band;
    std::int32_t values[fixtureMeasureCount];   // N1, A00200, N00200, A00900
};

// records must come in ascending key order.
inline std::vector<unsigned char> fixtureBytes(const std::vector<FixtureRecord>& records) {
    const std::uint64_t recordSize = recordSizeFor(fixtureMeasureCount);
    std::vector<unsigned char> bytes(records.size() * recordSize);
    for (std::size_t r = 0; r < records.size(); ++r) {
        const FixtureRecord& record = records[r];
        unsigned char* at = bytes.data() + r * recordSize;
        writeRecordKey(at, makeRecordKey(record.state[0], record.state[1], record.zip, record.band));
        for (std::uint64_t i = 0; i < fixtureMeasureCount; ++i) writeRecordValue(at, i, record.values[i]);
    }
    return bytes;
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
