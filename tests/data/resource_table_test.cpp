#include <gtest/gtest.h>

#include "data/tax_year_table.h"

// Runs against the fixture tables embedded as this executable's resources,
// one per year of the years table. The build defines SHORT_OLDEST for the
// variant whose oldest year's resource holds one record and a piece of the
// next.

namespace {

std::int32_t expectedValue(int year, int record, std::uint64_t column) {
    return (year - 2000) * 1000 + record * 100 + std::int32_t(column);
}

struct Lookup {
    bool latest;   // the latest year's table, or else the oldest's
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

const TaxYear& yearOf(bool latest) { return latest ? latestTaxYear() : taxYears().front(); }

TEST(ResourceTables, DescriptorsComeFromTheEmbeddedResources) {
    for (const TaxYear& year : taxYears()) {
        SCOPED_TRACE(year.year);
        const TaxYearTable& table = taxYearTable(year.year);
        EXPECT_EQ(&table, &taxYearTable(year.year));
        EXPECT_EQ(&table.year, &year);
        EXPECT_EQ(table.measures, year.catalogue);
#if defined(SHORT_OLDEST)
        const bool available = &year != &taxYears().front();
#else
        const bool available = true;
#endif
        EXPECT_EQ(table.recordCount, !available ? 0u : &year == &taxYears().front() ? 3u : 2u);
        if (available) {
            EXPECT_NE(table.records, nullptr);
        }
    }
}

TEST(ResourceTables, RecordsAreFoundInPlace) {
    for (const Lookup& l : lookups) {
        const int year = yearOf(l.latest).year;
        SCOPED_TRACE(testing::Message() << year << " " << char(l.state[0]) << char(l.state[1]) << " " << l.zip << " " << l.band);
        const TaxYearTable& table = taxYearTable(year);
        RecordValues values = findRecord(table, l.state, l.zip, l.band);
#if defined(SHORT_OLDEST)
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
