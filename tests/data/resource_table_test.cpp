#include <gtest/gtest.h>

#include "data/tax_year_table.h"

// Runs against the fixture tables embedded as this executable's resources.
// The build defines SHORT_2022 for the variant whose 2022 resource holds one
// record and a piece of the next.

namespace {

std::int32_t expectedValue(int year, int record, std::uint64_t column) {
    return (year - 2000) * 1000 + record * 100 + std::int32_t(column);
}

struct Lookup {
    bool latest;
    const char16_t* state;
    std::int32_t zip;
    std::int32_t band;
    int record;   // -1: no such record
};

const Lookup lookups[] = {
    {false, u"AK", 0, 1, 0},  {false, u"CA", 90210, 3, 1}, {false, u"WY", 99999, 6, 2}, {false, u"CA", 90210, 4, -1},
    {false, u"AK", 0, 0, -1}, {false, u"WY", 99999, 7, -1}, {false, u"WI", 53706, 6, -1},
    {true, u"AK", 0, 1, 0},   {true, u"WI", 53706, 6, 1},   {true, u"CA", 90210, 3, -1}, {true, u"WY", 99999, 6, -1},
};

TEST(ResourceTables, DescriptorsComeFromTheEmbeddedResources) {
    const TaxYearTable& older = taxYearTable(2022);
    const TaxYearTable& latest = taxYearTable(2023);
    EXPECT_EQ(&older, &taxYearTable(2022));
    EXPECT_EQ(older.measures, catalogue2022);
    EXPECT_EQ(latest.measures, catalogue2023);
#if defined(SHORT_2022)
    EXPECT_EQ(older.recordCount, 0u);
#else
    EXPECT_EQ(older.recordCount, 3u);
#endif
    EXPECT_EQ(latest.recordCount, 2u);
    EXPECT_NE(latest.records, nullptr);
}

TEST(ResourceTables, RecordsAreFoundInPlace) {
    for (const Lookup& l : lookups) {
        const int year = l.latest ? 2023 : 2022;
        SCOPED_TRACE(testing::Message() << year << " " << char(l.state[0]) << char(l.state[1]) << " " << l.zip << " " << l.band);
        const TaxYearTable& table = taxYearTable(year);
        RecordValues values = findRecord(table, l.state, l.zip, l.band);
#if defined(SHORT_2022)
        const bool present = l.record >= 0 && l.latest;
#else
        const bool present = l.record >= 0;
#endif
        ASSERT_EQ(values != nullptr, present);
        if (!present) continue;
        EXPECT_EQ(values, table.records + std::uint64_t(l.record) * table.recordSize + 8);
        for (std::uint64_t column : {std::uint64_t(0), std::uint64_t(20), table.measureCount - 1})
            EXPECT_EQ(recordValue(values, column), expectedValue(year, l.record, column));
    }
}

}  // namespace
