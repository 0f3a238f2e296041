#include "ui/measure_list_choice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CatalogueRef {
    const MeasureDef* measures;
    std::uint64_t count;
};

constexpr CatalogueRef year2022 = {catalogue2022, measureCount2022};
constexpr CatalogueRef year2023 = {catalogue2023, measureCount2023};

int itemFor(const CatalogueRef& catalogue, const char16_t* code) {
    return measureItemForCode(catalogue.measures, catalogue.count, code);
}

TEST(MeasureListChoice, CodeFindsItsItemOrFallsBackToTheDerivedMeasure) {
    const int a00200In2022 = itemFor(year2022, u"A00200");
    ASSERT_GE(a00200In2022, 1);
    EXPECT_EQ(measureItemText(catalogue2022[a00200In2022 - 1]).rfind(u"A00200   ", 0), 0u);
    EXPECT_NE(itemFor(year2023, u"A00200"), 0);

    EXPECT_NE(itemFor(year2022, u"N07260"), 0);
    EXPECT_EQ(itemFor(year2023, u"N07260"), derivedMeasureItem);
    EXPECT_EQ(itemFor(year2023, u"a00200"), derivedMeasureItem) << "codes compare case-sensitively";
    EXPECT_EQ(itemFor(year2023, u"A0020"), derivedMeasureItem) << "whole codes only";
    EXPECT_EQ(itemFor(year2023, nullptr), derivedMeasureItem);
}

TEST(MeasureListChoice, ItemGivesBackItsCodeOnlyInsideTheCatalogue) {
    for (const CatalogueRef& catalogue : {year2022, year2023}) {
        const auto count = static_cast<std::int64_t>(catalogue.count);
        EXPECT_EQ(measureCodeForItem(catalogue.measures, catalogue.count, -1), nullptr);
        EXPECT_EQ(measureCodeForItem(catalogue.measures, catalogue.count, 0), nullptr);
        EXPECT_EQ(measureCodeForItem(catalogue.measures, catalogue.count, 1), catalogue.measures[0].code);
        EXPECT_EQ(measureCodeForItem(catalogue.measures, catalogue.count, count), catalogue.measures[count - 1].code);
        EXPECT_EQ(measureCodeForItem(catalogue.measures, catalogue.count, count + 1), nullptr);
    }
}

// The year change: the code of the item chosen in one year selects the same
// code in the other, or the derived measure when that year lacks it.
TEST(MeasureListChoice, YearChangeKeepsTheMeasureByCode) {
    for (const auto& [from, to] : {std::pair{year2022, year2023}, std::pair{year2023, year2022}}) {
        for (std::int64_t item = 0; item <= static_cast<std::int64_t>(from.count); ++item) {
            const char16_t* code = measureCodeForItem(from.measures, from.count, item);
            const int moved = itemFor(to, code);
            if (moved == derivedMeasureItem) continue;
            EXPECT_EQ(std::u16string(to.measures[moved - 1].code), code);
        }
    }
}

}  // namespace
