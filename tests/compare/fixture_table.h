#pragma once

// A small tax-year table built in memory, in the record layout of the shipped
// files, with a catalogue of four measures.

#include <cstdint>
#include <string>
#include <vector>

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

// Written out here rather than taken from the data code, so a fault in either
// cannot hide the other.
inline std::uint64_t fixtureKey(const FixtureRecord& record) {
    const std::uint64_t state = std::uint64_t(record.state[0]) * 128 + record.state[1];
    return (state * 100000 + std::uint64_t(record.zip)) * 8 + std::uint64_t(record.band);
}

// records must come in ascending key order.
inline std::vector<unsigned char> fixtureBytes(const std::vector<FixtureRecord>& records) {
    std::vector<unsigned char> bytes;
    auto put = [&bytes](std::uint64_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
    };
    for (const FixtureRecord& record : records) {
        put(fixtureKey(record), 8);
        for (std::int32_t value : record.values) put(static_cast<std::uint32_t>(value), 4);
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
