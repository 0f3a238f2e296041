#include "compare/measure_text.h"
#include "locale/ui_text.h"
#include "ui/measure_list_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue_file.h"

namespace {

struct CatalogueRef {
    int year;
    const MeasureDef* measures;
    std::uint64_t count;
};

constexpr CatalogueRef year2022 = {2022, catalogue2022, measureCount2022};
constexpr CatalogueRef year2023 = {2023, catalogue2023, measureCount2023};

// The list item that the list selects for a code.
std::int64_t itemFor(const CatalogueRef& catalogue, const char16_t* code) {
    return measureItemForCode(catalogue.measures, catalogue.count, code);
}

// The code behind a list item, as a year change reads it.
const char16_t* codeOfItem(const CatalogueRef& catalogue, std::int64_t item) {
    return measureCodeOfItem(catalogue.measures, catalogue.count, item);
}

constexpr std::int64_t derivedItem = derivedMeasureItem;

TEST(MeasureListChoice, CodeFindsItsItemOrFallsBackToTheDerivedMeasure) {
    EXPECT_EQ(derivedItem, 0);
    const std::int64_t a00200In2022 = itemFor(year2022, u"A00200");
    ASSERT_GE(a00200In2022, 1);
    EXPECT_EQ(measureItemText(catalogue2022[a00200In2022 - 1]).rfind(u"A00200   ", 0), 0u);
    EXPECT_NE(itemFor(year2023, u"A00200"), 0);

    EXPECT_NE(itemFor(year2022, u"N07260"), 0);
    EXPECT_EQ(itemFor(year2023, u"N07260"), derivedItem);
    EXPECT_EQ(itemFor(year2023, u"a00200"), derivedItem) << "codes compare case-sensitively";
    EXPECT_EQ(itemFor(year2023, u"A0020"), derivedItem) << "whole codes only";
    EXPECT_EQ(itemFor(year2023, nullptr), derivedItem);
}

TEST(MeasureListChoice, ItemGivesBackItsCodeOnlyInsideTheCatalogue) {
    for (const CatalogueRef& catalogue : {year2022, year2023}) {
        const auto count = static_cast<std::int64_t>(catalogue.count);
        EXPECT_EQ(codeOfItem(catalogue, -1), nullptr) << "no selection";
        EXPECT_EQ(codeOfItem(catalogue, 0), nullptr);
        EXPECT_EQ(codeOfItem(catalogue, 1), catalogue.measures[0].code);
        EXPECT_EQ(codeOfItem(catalogue, count), catalogue.measures[count - 1].code);
        EXPECT_EQ(codeOfItem(catalogue, count + 1), nullptr);
    }
}

// The one place where the window turns its selection into a measure.
TEST(MeasureListChoice, ItemNamesTheDerivedAverageAColumnOrNothing) {
    for (const CatalogueRef& catalogue : {year2022, year2023}) {
        const TaxYearTable table = unloadedTable(*findTaxYear(catalogue.year));
        const auto count = static_cast<std::int64_t>(catalogue.count);
        const AnalysisMeasure derived = measureOfItem(table, derivedItem);
        EXPECT_EQ(derived.kind, AnalysisMeasure::Kind::derived);
        EXPECT_EQ(derived.column, findMeasureCode(catalogue.measures, catalogue.count, u"A00200"));
        EXPECT_EQ(derived.countColumn, findMeasureCode(catalogue.measures, catalogue.count, u"N00200"));
        for (const std::int64_t item : {std::int64_t(1), count}) {
            const AnalysisMeasure column = measureOfItem(table, item);
            EXPECT_EQ(column.kind, AnalysisMeasure::Kind::column);
            EXPECT_EQ(column.column, item - 1);
            EXPECT_EQ(std::u16string(column.code.begin(), column.code.end()), catalogue.measures[item - 1].code);
        }
        EXPECT_FALSE(namesMeasure(measureOfItem(table, -1))) << "no selection";
        EXPECT_FALSE(namesMeasure(measureOfItem(table, count + 1)));
    }
}

// The list item of a code as the checked-in catalogue file places it: the
// first entry with that code, or the derived item.
std::int64_t itemInFile(const std::vector<CatalogueFileEntry>& file, const std::u16string& code) {
    for (std::size_t i = 0; i < file.size(); ++i)
        if (file[i].code == code) return static_cast<std::int64_t>(i + 1);
    return derivedItem;
}

// The year change over every item of each year, in both directions: the
// code behind the item chosen in one year selects the item of the same code
// in the other year, or the derived item when that year lacks the code.
TEST(MeasureListChoice, YearChangeKeepsEveryMeasureByCode) {
    for (const auto& [from, to] : {std::pair{year2022, year2023}, std::pair{year2023, year2022}}) {
        const std::vector<CatalogueFileEntry> target = readCatalogueFile(to.year);
        ASSERT_EQ(target.size(), to.count);
        EXPECT_EQ(itemFor(to, codeOfItem(from, derivedItem)), derivedItem);
        for (std::int64_t item = 1; item <= static_cast<std::int64_t>(from.count); ++item) {
            const std::u16string code = codeOfItem(from, item);
            SCOPED_TRACE(testing::Message() << from.year << " item " << item << " "
                                            << std::string(code.begin(), code.end()));
            EXPECT_EQ(itemFor(to, code.c_str()), itemInFile(target, code));
        }
    }
    const struct {
        CatalogueRef from;
        int item;
        CatalogueRef to;
        int moved;
    } pinned[] = {
        {year2022, 161, year2023, 163},   // A12000, the last entry of both
        {year2023, 163, year2022, 161},
        {year2022, 120, year2023, 122},   // N09400, the first entry after the energy credits
        {year2022, 118, year2023, 0},     // N07260, 2022 only
        {year2023, 120, year2022, 0},     // N07265, 2023 only
        {year2022, 117, year2023, 117},   // A07225, the last entry before them
        {year2022, 1, year2023, 1},       // N1
    };
    for (const auto& p : pinned)
        EXPECT_EQ(itemFor(p.to, codeOfItem(p.from, p.item)), p.moved) << p.from.year << " item " << p.item;
}

// Every item reads code, three spaces, description; item 0 is the derived
// measure in the interface language.
TEST(MeasureListChoice, ItemTexts) {
    for (const CatalogueRef& catalogue : {year2022, year2023}) {
        const std::vector<CatalogueFileEntry> file = readCatalogueFile(catalogue.year);
        ASSERT_EQ(file.size(), catalogue.count);
        for (std::size_t i = 0; i < file.size(); ++i)
            EXPECT_TRUE(measureItemText(catalogue.measures[i]) == file[i].code + u"   " + file[i].description)
                << catalogue.year << " position " << i;
    }
    EXPECT_EQ(std::u16string(inLanguage(texts::derivedMeasureItem, false)), u"Average wages per return reporting wages");
    EXPECT_EQ(std::u16string(inLanguage(texts::derivedMeasureItem, true)),
              u"Salario medio por declaraci\u00F3n con sueldo");
}

}  // namespace
