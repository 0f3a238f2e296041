/*
 * Checks the tax year table against itself and against a few fixed years. The first test walks the
 * list and demands ascending years, distinct resource ids and lookups that return the list's own
 * element by address. The others pin the displayed text, the fallback for positions outside the
 * list, and the empty table that stands for an unknown year.
 */
#include <gtest/gtest.h>

#include <set>

#include "data/tax_year_table.h"

namespace {

TEST(TaxYears, OldestFirstWithTheirOwnCatalogues) {
    const std::span<const TaxYear> years = taxYears();
    ASSERT_FALSE(years.empty());
    std::set<int> resourceIds;
    for (std::size_t i = 0; i < years.size(); ++i) {
        SCOPED_TRACE(years[i].year);
        if (i > 0) {
            EXPECT_LT(years[i - 1].year, years[i].year);
        }
        // insert reports false in second for a value already present, so a repeated id fails here.
        EXPECT_TRUE(resourceIds.insert(years[i].resourceId).second);
        EXPECT_NE(years[i].catalogue, nullptr);
        EXPECT_GT(years[i].measureCount, 0u);
        EXPECT_EQ(findTaxYear(years[i].year), &years[i]);
        EXPECT_EQ(&taxYearAt(std::int64_t(i)), &years[i]);
    }
    EXPECT_EQ(&latestTaxYear(), &years.back());
}

// What the year list and the comparison text show; a selection outside the
// list (CB_ERR is -1) means the oldest year.
TEST(TaxYears, ShownYearsAndPositionsOutsideTheList) {
    EXPECT_EQ(yearText(*findTaxYear(2022)), u"2022");
    EXPECT_EQ(yearText(*findTaxYear(2023)), u"2023");
    EXPECT_EQ(&latestTaxYear(), findTaxYear(2023));
    EXPECT_EQ(findTaxYear(2021), nullptr);
    EXPECT_EQ(findTaxYear(0), nullptr);
    // Just below the list, one past its last index, and 2^40, which does not fit in 32 bits.
    for (std::int64_t outside : {std::int64_t(-1), std::int64_t(taxYears().size()), std::int64_t(1) << 40})
        EXPECT_EQ(&taxYearAt(outside), &taxYears().front()) << outside;
}

TEST(TaxYears, UnknownYearHasANeverAvailableTable) {
    const TaxYearTable& unknown = taxYearTable(1999);
    EXPECT_EQ(unknown.recordCount, 0u);
    EXPECT_EQ(unknown.measureCount, 0u);
    EXPECT_EQ(findRecord(unknown, u"AK", 0, 1), nullptr);
    EXPECT_EQ(&taxYearTable(2023).year, findTaxYear(2023));
}

}  // namespace
