#include <gtest/gtest.h>

#include <string_view>

#include "data/measure_value.h"
#include "data/table_format.h"

namespace {

TaxYearTable descriptor2023() { return unloadedTable(*findTaxYear(2023)); }

// On an unknown code the test is marked failed but goes on with index 0, so callers need no check
// of their own.
std::int32_t positionOf(const TaxYearTable& table, std::u16string_view code) {
    for (std::uint64_t i = 0; i < table.measureCount; ++i)
        if (table.measures[i].code == code) return std::int32_t(i);
    ADD_FAILURE() << "no such code";
    return 0;
}

// One record, stored at an odd address as it may be in a table.
struct RecordBytes {
    std::vector<unsigned char> bytes;
    // The extra first byte moves the record off the start of the allocation, which makes its
    // address odd. The key stays zero, as the tests pass on just the values.
    explicit RecordBytes(const std::vector<std::int32_t>& values) : bytes(1 + recordSizeFor(values.size()), 0) {
        for (std::size_t i = 0; i < values.size(); ++i) writeRecordValue(bytes.data() + 1, i, values[i]);
    }
    // Points into bytes, so it holds while this object lives.
    RecordValues values() const { return recordValuesOf(bytes.data() + 1); }
};

// The derived average for -1, else the catalogue column at the position.
AnalysisMeasure measureAt(const TaxYearTable& table, std::int32_t position) {
    return position < 0 ? derivedMeasure(table) : columnMeasure(table, position);
}

MeasureValue evaluated(const TaxYearTable& table, RecordValues values, std::int32_t position) {
    return analysisValue(table, measureAt(table, position), values, 1.0);
}

RecordBytes recordWith(const TaxYearTable& table, std::initializer_list<std::pair<std::u16string_view, std::int32_t>> set) {
    std::vector<std::int32_t> values(table.measureCount, 0);
    for (const auto& [code, v] : set) values[std::size_t(positionOf(table, code))] = v;
    return RecordBytes(values);
}

TEST(EvaluateMeasure, NoRecordIsUnavailableForEveryMeasure) {
    const TaxYearTable table = descriptor2023();
    for (std::int32_t index : {-1, 0, 20, 162})
        EXPECT_FALSE(evaluated(table, nullptr, index).available) << index;
}

TEST(EvaluateMeasure, APositionOutsideTheCatalogueNamesNoMeasure) {
    const TaxYearTable table = descriptor2023();
    const RecordBytes record = recordWith(table, {{u"N1", 7}});
    for (std::int64_t position : {std::int64_t(-1), std::int64_t(163), std::int64_t(1) << 40}) {
        const AnalysisMeasure none = columnMeasure(table, position);
        EXPECT_FALSE(namesMeasure(none)) << position;
        EXPECT_FALSE(analysisValue(table, none, record.values(), 1.0).available) << position;
    }
    EXPECT_TRUE(namesMeasure(derivedMeasure(descriptor2023())));
}

TEST(EvaluateMeasure, CountsAreUnscaledAndAmountsScaledByTheFirstLetter) {
    const TaxYearTable table = descriptor2023();
    struct Case {
        std::u16string_view code;
        std::int32_t stored;
        double expected;
    } cases[] = {
        {u"N1", 2896460, 2896460.0},      {u"MARS1", -7, -7.0},
        {u"ELF", 2147483647, 2147483647.0}, {u"A00200", 40538163, 40538163000.0},
        {u"A00900", -1, -1000.0},          {u"A00300", 0, 0.0},
        {u"A00101", 5, 5000.0},            {u"A00200", -2147483647 - 1, -2147483648000.0},
    };
    for (const Case& c : cases) {
        const RecordBytes record = recordWith(table, {{c.code, c.stored}});
        const MeasureValue v = evaluated(table, record.values(), positionOf(table, c.code));
        EXPECT_TRUE(v.available) << c.stored;
        EXPECT_EQ(v.value, c.expected) << c.stored;
    }
}

TEST(EvaluateMeasure, DerivedAverageIsWagesOverPositiveWageReturns) {
    const TaxYearTable table = descriptor2023();
    constexpr std::int32_t lowest = -2147483647 - 1;
    const struct {
        std::int32_t wages;     // A00200, thousands of dollars
        std::int32_t returns;   // N00200
        bool available;
        double value;
    } cases[] = {
        // California's state total in band 1.
        {40538163, 2896460, true, 13995.761377681722},
        {1000, 0, false, 0},
        {1000, -1, false, 0},
        {1000, lowest, false, 0},
    };
    for (const auto& c : cases) {
        const RecordBytes record = recordWith(table, {{u"A00200", c.wages}, {u"N00200", c.returns}});
        const MeasureValue v = evaluated(table, record.values(), -1);
        EXPECT_EQ(v.available, c.available) << c.returns;
        if (c.available) {
            EXPECT_EQ(v.value, c.value);
        }
    }
}

TEST(EvaluateMeasure, DerivedAverageNeedsBothCodesAsWholeStrings) {
    // Catalogues that lack one code, or carry it only as the prefix of a longer one.
    const MeasureDef noAmount[] = {{u"N00200", u""}, {u"A002000", u""}, {u"A0020", u""}};
    const MeasureDef noReturns[] = {{u"A00200", u""}, {u"N002001", u""}};
    const MeasureDef both[] = {{u"A002001", u""}, {u"N00200", u""}, {u"A00200", u""}, {u"A00200", u""}};
    const RecordBytes record({4, 3, 6, 9});
    const TaxYear years[] = {{2023, 2023, noAmount, 3, "", TableOrigin::published},
                             {2023, 2023, noReturns, 2, "", TableOrigin::published},
                             {2023, 2023, both, 4, "", TableOrigin::published}};
    EXPECT_FALSE(evaluated(unloadedTable(years[0]), record.values(), -1).available);
    EXPECT_FALSE(evaluated(unloadedTable(years[1]), record.values(), -1).available);
    const MeasureValue v = evaluated(unloadedTable(years[2]), record.values(), -1);
    EXPECT_TRUE(v.available);
    EXPECT_EQ(v.value, 2000.0);   // the first A00200 (6) over N00200 (3)
}

}  // namespace
