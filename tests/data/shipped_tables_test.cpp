#include <gtest/gtest.h>

#include <string>

#include "data/measure_value.h"
#include "data/tax_year_table.h"

// The two tables that the build made, read through the same loading and
// lookup as the application.

namespace {

const TaxYearTable& shipped(bool latest) {
    static const bool named = [] {
        for (const TaxYear& year : taxYears())
            useTaxYearTableFile(year.year, (FW_TABLE_DIR "/soi" + std::to_string(year.year) + ".bin").c_str());
        return true;
    }();
    (void)named;
    return taxYearTable(latest ? 2023 : 2022);
}

TEST(ShippedTables, AreAvailableWithTheirFigures) {
    EXPECT_EQ(shipped(false).recordCount, 166131u);
    EXPECT_EQ(shipped(true).recordCount, 166732u);
}

struct Lookup {
    bool latest;
    const char16_t* state;
    std::int32_t zip;
    std::int32_t band;
    std::int64_t record;   // position in the table, -2 for "somewhere", -1 for none
};

const Lookup lookups[] = {
    {false, u"AK", 0, 1, 0},          {false, u"WY", 99999, 6, 166130}, {true, u"AK", 0, 1, 0},
    {true, u"WY", 99999, 6, 166731},  {false, u"WI", 53706, 1, -2},     {false, u"WI", 53706, 3, -2},
    {false, u"WI", 53706, 6, -2},     {false, u"WI", 53706, 4, -1},     {false, u"WI", 53706, 5, -1},
    {true, u"WI", 53706, 5, -2},      {true, u"WI", 53706, 4, -1},      {true, u"MA", 1003, 4, -1},
    {true, u"MA", 1003, 5, -1},       {true, u"MA", 1003, 6, -2},       {false, u"MA", 1001, 1, -2},
    {false, u"CA", 90210, 2, -2},     {true, u"CA", 90210, 2, -2},      {true, u"TX", 90210, 2, -1},
    {false, u"NY", 53706, 1, -1},     {true, u"AK", 0, 0, -1},          {true, u"AK", 0, 7, -1},
    {false, u"WY", 99999, 7, -1},
};

TEST(ShippedTables, FindEachPlaceOnlyUnderItsOwnState) {
    for (const Lookup& l : lookups) {
        SCOPED_TRACE(testing::Message() << l.latest << " " << char(l.state[0]) << char(l.state[1]) << " " << l.zip
                                        << " " << l.band);
        const TaxYearTable& table = shipped(l.latest);
        RecordValues values = findRecord(table, l.state, l.zip, l.band);
        EXPECT_EQ(values != nullptr, l.record != -1);
        if (l.record >= 0) {
            EXPECT_EQ(values, table.records + std::uint64_t(l.record) * table.recordSize + 8);
        }
    }
}

TEST(ShippedTables, CaliforniaTotalOfTheLowestBand) {
    const TaxYearTable& table = shipped(true);
    RecordValues values = findRecord(table, u"CA", 0, 1);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(evaluateMeasure(table, values, 20).value, 40538163000.0);
    EXPECT_EQ(evaluateMeasure(table, values, 19).value, 2896460.0);
    const MeasureValue average = evaluateMeasure(table, values, -1);
    EXPECT_TRUE(average.available);
    EXPECT_EQ(average.value, 13995.761377681722);
}

}  // namespace
