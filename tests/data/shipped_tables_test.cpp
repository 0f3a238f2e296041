#include <gtest/gtest.h>

#include <string>

#include "data/measure_value.h"
#include "data/tax_year_table.h"

// The two tables that the build made, read through the same loading and
// lookup as the application.

namespace {

// The static initialiser names the files of all years once, on the first call, so that
// taxYearTable below finds them already set whichever test runs first.
const TaxYearTable& shipped(int year) {
    static const bool named = [] {
        for (const TaxYear& known : taxYears())
            useTaxYearTableFile(known.year, (FW_TABLE_DIR "/" + tableFileName(known)).c_str());
        return true;
    }();
    (void)named;
    return taxYearTable(year);
}

TEST(ShippedTables, AreAvailableWithTheirFigures) {
    EXPECT_EQ(shipped(2022).recordCount, 166131u);
    EXPECT_EQ(shipped(2023).recordCount, 166732u);
}

struct Lookup {
    int year;
    const char16_t* state;
    std::int32_t zip;
    std::int32_t band;
    std::int64_t record;   // position in the table, -2 for "somewhere", -1 for none
};

// The WY band 6 entries sit at the last position, one less than the record counts above: 166130
// and 166731.
const Lookup lookups[] = {
    {2022, u"AK", 0, 1, 0},          {2022, u"WY", 99999, 6, 166130}, {2023, u"AK", 0, 1, 0},
    {2023, u"WY", 99999, 6, 166731}, {2022, u"WI", 53706, 1, -2},     {2022, u"WI", 53706, 3, -2},
    {2022, u"WI", 53706, 6, -2},     {2022, u"WI", 53706, 4, -1},     {2022, u"WI", 53706, 5, -1},
    {2023, u"WI", 53706, 5, -2},     {2023, u"WI", 53706, 4, -1},     {2023, u"MA", 1003, 4, -1},
    {2023, u"MA", 1003, 5, -1},      {2023, u"MA", 1003, 6, -2},      {2022, u"MA", 1001, 1, -2},
    {2022, u"CA", 90210, 2, -2},     {2023, u"CA", 90210, 2, -2},     {2023, u"TX", 90210, 2, -1},
    {2022, u"NY", 53706, 1, -1},     {2023, u"AK", 0, 0, -1},         {2023, u"AK", 0, 7, -1},
    {2022, u"WY", 99999, 7, -1},
};

TEST(ShippedTables, FindEachPlaceOnlyUnderItsOwnState) {
    for (const Lookup& l : lookups) {
        SCOPED_TRACE(testing::Message() << l.year << " " << char(l.state[0]) << char(l.state[1]) << " " << l.zip
                                        << " " << l.band);
        const TaxYearTable& table = shipped(l.year);
        RecordValues values = findRecord(table, l.state, l.zip, l.band);
        EXPECT_EQ(values != nullptr, l.record != -1);
        // A position of -2 asks for presence alone. The 8 skips the key at the start of the
        // record.
        if (l.record >= 0) {
            EXPECT_EQ(values, table.records + std::uint64_t(l.record) * table.recordSize + 8);
        }
    }
}

TEST(ShippedTables, CaliforniaTotalOfTheLowestBand) {
    const TaxYearTable& table = shipped(2023);
    RecordValues values = findRecord(table, u"CA", 0, 1);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(analysisValue(table, columnMeasure(table, 20), values, 1.0).value, 40538163000.0);
    EXPECT_EQ(analysisValue(table, columnMeasure(table, 19), values, 1.0).value, 2896460.0);
    const MeasureValue average = analysisValue(table, derivedMeasure(table), values, 1.0);
    EXPECT_TRUE(average.available);
    EXPECT_EQ(average.value, 13995.761377681722);
}

}  // namespace
