#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compare/comparison_builder.h"
#include "window_comparison.h"
#include "fixture_table.h"

namespace {

// A record holds the state, the ZIP with 0 for the state total, the income band from 1 to 6, and
// four values in the order given below. The derived measure is the wage amount divided by the
// number of wage returns: for California in band 1, 40,538,163 thousand dollars over 2,896,460
// returns gives 13,995.76. Texas has no wage returns in band 2, so its average is missing there,
// though its amount is a true zero.
const std::vector<FixtureRecord> fixtureRecords = {
    // N1, A00200 (thousands of dollars), N00200, A00900
    {u"CA", 0, 1, {1500, 40538163, 2896460, -342}},
    {u"CA", 0, 2, {1100, 30000, 1000, 0}},
    {u"CA", 0, 3, {950, 45000, 900, 12}},
    {u"CA", 0, 4, {1050, 70000, 1000, 5}},
    {u"CA", 0, 5, {1300, 150000, 1200, 7}},
    {u"CA", 0, 6, {2100, 900000, 2000, 9}},
    {u"CA", 90210, 1, {10, 100, 10, 0}},
    {u"CA", 90210, 2, {20, 200, 10, 0}},
    {u"CA", 90210, 3, {30, 300, 10, 0}},
    {u"NV", 89001, 1, {5, 0, 0, 0}},   // a record without wage returns
    {u"TX", 0, 1, {1200, 12000, 1000, 158}},
    {u"TX", 0, 2, {100, 0, 0, 0}},
    {u"TX", 0, 3, {1000, 50000, 1000, 1}},
    {u"TX", 0, 4, {1000, 80000, 1000, 2}},
    {u"TX", 0, 5, {1000, 100000, 1000, 3}},
    {u"TX", 0, 6, {2500, 1000000, 2000, 4}},
    {u"TX", 75001, 4, {40, 400, 10, 0}},
    {u"TX", 75001, 5, {50, 500, 10, 0}},
    {u"TX", 75001, 6, {60, 600, 10, 0}},
};

// Must stay below fixtureRecords: objects in one source file are initialised in the order they are
// defined.
const std::vector<unsigned char> fixtureData = fixtureBytes(fixtureRecords);
const std::vector<unsigned char> emptyData;

// Measures by their measureIndex.
constexpr int derivedMeasure = -1;
constexpr int countMeasure = 0;    // N1
constexpr int amountMeasure = 1;   // A00200
// Below the derived average: what the window reads with nothing selected.
constexpr int noMeasure = -1 - 1;

const PlaceSelection california = validatePlace(4, u"");
const PlaceSelection texas = validatePlace(42, u"");
const PlaceSelection beverlyHills = validatePlace(4, u"90210");
const PlaceSelection allen = validatePlace(42, u"75001");
const PlaceSelection nevadaZip = validatePlace(27, u"89001");
// This and the next place have a well-formed ZIP that no record above carries, so they pass
// validation and then find nothing.
const PlaceSelection unlistedA = validatePlace(20, u"01001");
const PlaceSelection unlistedB = validatePlace(31, u"10001");
// Four digits are one too few, so this place fails validation whatever its state.
const PlaceSelection invalid = validatePlace(4, u"9021");

const std::u16string englishSuccess =
    u"Blank ZIP uses the state total. A dash means data is unavailable. One return can include more than one "
    u"earner.";
const std::u16string spanishSuccess =
    u"Un ZIP vac\u00EDo usa el total estatal. Una raya indica datos no disponibles. Una declaraci\u00F3n puede "
    u"incluir varios asalariados.";
const std::u16string englishInvalid =
    u"Enter five ZIP digits, or leave ZIP blank to compare statewide totals. 00000 and 99999 are reserved.";
const std::u16string spanishInvalid =
    u"Escriba cinco cifras de ZIP o deje el campo vac\u00EDo para el total estatal. 00000 y 99999 est\u00E1n "
    u"reservados.";
const std::u16string englishUnavailable = u"The selected data table is unavailable.";
const std::u16string spanishUnavailable = u"La tabla seleccionada no est\u00E1 disponible.";

// The band lines of California against Texas for the derived measure; the
// numbers follow the formatting locale, not the language.
const std::u16string derivedBandLines =
    u"1 \u2013 24,999\t$13,995.76\t$12,000.00\t\u2212$1,995.76\r\n"
    u"25,000 \u2013 49,999\t$30,000.00\t\u2014\t\u2014\r\n"
    u"50,000 \u2013 74,999\t$50,000.00\t$50,000.00\t$0.00\r\n"
    u"75,000 \u2013 99,999\t$70,000.00\t$80,000.00\t$10,000.00\r\n"
    u"100,000 \u2013 199,999\t$125,000.00\t$100,000.00\t\u2212$25,000.00\r\n"
    u"200,000+\t$450,000.00\t$500,000.00\t$50,000.00\r\n";

// The name becomes part of the test's name, so it must be unique within the suite and made of
// letters and digits. The year is held by address and is read when the test runs, not when the
// case is built. The place titles are missing here because they are the same in all cases.
struct GoldenCase {
    const char* name;
    bool spanishUi;
    const TaxYear* year;
    int measureIndex;
    std::u16string text;
    std::u16string status;
    std::u16string titleIncome;
    std::u16string titleDifference;
};

class GoldenComparison : public testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenComparison, TextStatusAndListAgree) {
    const GoldenCase& c = GetParam();
    const TaxYearTable table = fixtureTable(fixtureData, *c.year);
    const ComparisonView view = windowComparison(c.spanishUi, california, texas, c.measureIndex, table);

    EXPECT_EQ(view.comparisonText, c.text);
    EXPECT_EQ(view.status, c.status);
    EXPECT_TRUE(view.copyEnabled);
    ASSERT_TRUE(view.hasRows);
    const std::array<std::u16string, 4> titles = {c.titleIncome, u"California", u"Texas", c.titleDifference};
    EXPECT_EQ(view.columnTitles, titles);
    // Each band line of the text holds exactly the list's cells.
    std::u16string bandLines;
    for (const ComparisonRow& row : view.rows)
        bandLines += row[0] + u"\t" + row[1] + u"\t" + row[2] + u"\t" + row[3] + u"\r\n";
    EXPECT_EQ(c.text.substr(c.text.size() - bandLines.size()), bandLines);
}

// The last column is B minus A, Texas minus California. For the amount in band 1 that is
// 12,000,000 - 40,538,163,000 = -40,526,163,000, and for the count 1,200 - 1,500 = -300. Money
// shows its minus as U+2212 before the dollar sign, while counts use the plain hyphen. In band 2
// the missing Texas average also turns the difference into a dash, whereas the Texas amount of
// zero is shown as $0 and subtracted as usual.
INSTANTIATE_TEST_SUITE_P(
    Cases, GoldenComparison,
    testing::Values(
        GoldenCase{"derivedEnglish", false, &fixtureYear2023, derivedMeasure,
                   u"Fernwhistle\tIRS SOI\t2023\r\n"
                   u"Average wages per wage return (USD)\r\n"
                   u"AGI band (USD)\tCalifornia\tTexas\tB \u2212 A\r\n" +
                       derivedBandLines,
                   englishSuccess, u"Adjusted gross income (USD)", u"Difference \u00B7 B \u2212 A"},
        GoldenCase{"derivedSpanish", true, &fixtureYear2023, derivedMeasure,
                   u"Fernwhistle\tIRS SOI\t2023\r\n"
                   u"Salario medio por declaraci\u00F3n con sueldo (USD)\r\n"
                   u"Tramo de ingreso (USD)\tCalifornia\tTexas\tB \u2212 A\r\n" +
                       derivedBandLines,
                   spanishSuccess, u"Ingreso bruto ajustado (USD)", u"Diferencia \u00B7 B \u2212 A"},
        GoldenCase{"amountIn2022", false, &fixtureYear2022, amountMeasure,
                   u"Fernwhistle\tIRS SOI\t2022\r\n"
                   u"Salaries and wages amount  [A00200]\r\n"
                   u"AGI band (USD)\tCalifornia\tTexas\tB \u2212 A\r\n"
                   u"1 \u2013 24,999\t$40,538,163,000\t$12,000,000\t\u2212$40,526,163,000\r\n"
                   u"25,000 \u2013 49,999\t$30,000,000\t$0\t\u2212$30,000,000\r\n"
                   u"50,000 \u2013 74,999\t$45,000,000\t$50,000,000\t$5,000,000\r\n"
                   u"75,000 \u2013 99,999\t$70,000,000\t$80,000,000\t$10,000,000\r\n"
                   u"100,000 \u2013 199,999\t$150,000,000\t$100,000,000\t\u2212$50,000,000\r\n"
                   u"200,000+\t$900,000,000\t$1,000,000,000\t$100,000,000\r\n",
                   englishSuccess, u"Adjusted gross income (USD)", u"Difference \u00B7 B \u2212 A"},
        // A catalogue title keeps its English description under Spanish texts.
        GoldenCase{"countSpanish", true, &fixtureYear2023, countMeasure,
                   u"Fernwhistle\tIRS SOI\t2023\r\n"
                   u"Number of returns  [N1]\r\n"
                   u"Tramo de ingreso (USD)\tCalifornia\tTexas\tB \u2212 A\r\n"
                   u"1 \u2013 24,999\t1,500\t1,200\t-300\r\n"
                   u"25,000 \u2013 49,999\t1,100\t100\t-1,000\r\n"
                   u"50,000 \u2013 74,999\t950\t1,000\t50\r\n"
                   u"75,000 \u2013 99,999\t1,050\t1,000\t-50\r\n"
                   u"100,000 \u2013 199,999\t1,300\t1,000\t-300\r\n"
                   u"200,000+\t2,100\t2,500\t400\r\n",
                   spanishSuccess, u"Ingreso bruto ajustado (USD)", u"Diferencia \u00B7 B \u2212 A"}),
    [](const testing::TestParamInfo<GoldenCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(Comparison, YearTextIsTheTablesYear) {
    const struct {
        const TaxYear& year;
        std::u16string head;
    } cases[] = {{fixtureYear2022, u"Fernwhistle\tIRS SOI\t2022\r\n"},
                 {fixtureYear2023, u"Fernwhistle\tIRS SOI\t2023\r\n"}};
    for (const auto& c : cases) {
        const ComparisonView view =
            windowComparison(false, california, texas, countMeasure, fixtureTable(fixtureData, c.year));
        EXPECT_EQ(view.comparisonText.substr(0, c.head.size()), c.head) << c.year.year;
    }
}

// A stand-in table is marked in the first line alone, in both languages; the
// other eight lines are those of the published table.
TEST(Comparison, StandInTableIsMarkedInTheFirstLine) {
    for (const bool spanishUi : {false, true}) {
        for (const int measureIndex : {derivedMeasure, amountMeasure}) {
            SCOPED_TRACE(testing::Message() << spanishUi << " " << measureIndex);
            const ComparisonView published = windowComparison(spanishUi, california, texas, measureIndex,
                                                             fixtureTable(fixtureData, fixtureYear2023));
            const ComparisonView standIn = windowComparison(spanishUi, california, texas, measureIndex,
                                                           fixtureTable(fixtureData, fixtureStandIn2023));
            const std::u16string publishedHead = u"Fernwhistle\tIRS SOI\t2023\r\n";
            const std::u16string standInHead = u"Fernwhistle\tSynthetic stand-in, not IRS SOI\t2023\r\n";
            ASSERT_EQ(published.comparisonText.substr(0, publishedHead.size()), publishedHead);
            ASSERT_EQ(standIn.comparisonText.substr(0, standInHead.size()), standInHead);
            EXPECT_EQ(standIn.comparisonText.substr(standInHead.size()),
                      published.comparisonText.substr(publishedHead.size()));
            EXPECT_EQ(standIn.status, published.status);
            EXPECT_EQ(standIn.rows, published.rows);
        }
    }
}

// Titles are stored once because place names and the letters A and B do not depend on the
// language; the status is stored for both languages.
struct EmptyListCase {
    const char* name;
    PlaceSelection placeA;
    PlaceSelection placeB;
    int measureIndex;
    bool tableAvailable;
    std::u16string titleA;
    std::u16string titleB;
    std::u16string statusEnglish;
    std::u16string statusSpanish;
};

class EmptyList : public testing::TestWithParam<EmptyListCase> {};

// Titles are set whatever follows; the list stays empty and nothing can be copied.
TEST_P(EmptyList, TitlesAndStatusOnly) {
    const EmptyListCase& c = GetParam();
    const TaxYearTable table = fixtureTable(c.tableAvailable ? fixtureData : emptyData);
    for (const bool spanishUi : {false, true}) {
        SCOPED_TRACE(spanishUi ? "Spanish" : "English");
        const ComparisonView view =
            windowComparison(spanishUi, c.placeA, c.placeB, c.measureIndex, table);
        const std::array<std::u16string, 4> titles = {
            spanishUi ? u"Ingreso bruto ajustado (USD)" : u"Adjusted gross income (USD)", c.titleA, c.titleB,
            spanishUi ? u"Diferencia \u00B7 B \u2212 A" : u"Difference \u00B7 B \u2212 A"};
        EXPECT_EQ(view.columnTitles, titles);
        EXPECT_EQ(view.status, spanishUi ? c.statusSpanish : c.statusEnglish);
        EXPECT_FALSE(view.hasRows);
        EXPECT_TRUE(view.comparisonText.empty());
        EXPECT_FALSE(view.copyEnabled);
    }
}

// Measure indexes start at 0, so the count is the first index that is no longer a measure.
const int pastLastMeasure = static_cast<int>(fixtureMeasureCount);

// Usable measures run from derivedMeasureIndex to pastLastMeasure - 1, and the cases step just
// below that range, further below it, and just past it. An unusable measure and a table without
// records give the same message. The case invalidBeforeNoMeasure has an invalid place, no measure
// and no records at once and must still report the ZIP, which fixes the order of the checks.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmptyList,
    testing::Values(
        EmptyListCase{"invalidB", california, invalid, derivedMeasure, true, u"California", u"B", englishInvalid,
                      spanishInvalid},
        EmptyListCase{"invalidA", invalid, texas, derivedMeasure, true, u"A", u"Texas", englishInvalid,
                      spanishInvalid},
        EmptyListCase{"bothInvalid", invalid, validatePlace(-1, u""), derivedMeasure, true, u"A", u"B",
                      englishInvalid, spanishInvalid},
        // An invalid place is reported before an unusable measure or table.
        EmptyListCase{"invalidBeforeNoMeasure", california, invalid, noMeasure, false, u"California", u"B", englishInvalid,
                      spanishInvalid},
        EmptyListCase{"noMeasureSelected", california, texas, noMeasure, true, u"California", u"Texas",
                      englishUnavailable, spanishUnavailable},
        EmptyListCase{"measureBelowDerived", california, texas, -5, true, u"California", u"Texas",
                      englishUnavailable, spanishUnavailable},
        EmptyListCase{"measurePastCatalogue", california, texas, pastLastMeasure, true, u"California", u"Texas",
                      englishUnavailable, spanishUnavailable},
        EmptyListCase{"tableWithoutRecords", california, texas, derivedMeasure, false, u"California", u"Texas",
                      englishUnavailable, spanishUnavailable}),
    [](const testing::TestParamInfo<EmptyListCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(Comparison, LastCatalogueEntryIsStillAMeasure) {
    const TaxYearTable table = fixtureTable(fixtureData);
    const ComparisonView view =
        windowComparison(false, california, texas, pastLastMeasure - 1, table);
    EXPECT_TRUE(view.copyEnabled);
    EXPECT_EQ(view.rows[0][1], u"\u2212$342,000");
    EXPECT_EQ(view.rows[0][3], u"$500,000");
}

// The two places are given in the order A, B, and the statuses name the letters of the sides that
// have no records.
struct NoRowsCase {
    const char* name;
    PlaceSelection placeA;
    PlaceSelection placeB;
    std::u16string statusEnglish;
    std::u16string statusSpanish;
};

class NoRows : public testing::TestWithParam<NoRowsCase> {};

// The six rows stay, with dashes for the place without records, but there is
// nothing to copy.
TEST_P(NoRows, NamesThePlaceWithoutRecords) {
    const NoRowsCase& c = GetParam();
    const TaxYearTable table = fixtureTable(fixtureData);
    for (const bool spanishUi : {false, true}) {
        SCOPED_TRACE(spanishUi ? "Spanish" : "English");
        const ComparisonView view = windowComparison(spanishUi, c.placeA, c.placeB, countMeasure, table);
        EXPECT_EQ(view.status, spanishUi ? c.statusSpanish : c.statusEnglish);
        ASSERT_TRUE(view.hasRows);
        EXPECT_TRUE(view.comparisonText.empty());
        EXPECT_FALSE(view.copyEnabled);
        for (const ComparisonRow& row : view.rows) {
            if (c.placeA.label == unlistedA.label) {
                EXPECT_EQ(row[1], u"\u2014");
            }
            if (c.placeB.label == unlistedB.label || c.placeB.label == unlistedA.label) {
                EXPECT_EQ(row[2], u"\u2014");
            }
            EXPECT_EQ(row[3], u"\u2014");
        }
    }
}

// The message gives the side, not the place: B, A, or A + B when both have no records.
INSTANTIATE_TEST_SUITE_P(
    Cases, NoRows,
    testing::Values(NoRowsCase{"missingB", california, unlistedA,
                               u"No published rows for B. Check the ZIP and its state.",
                               u"Sin filas publicadas para B. Compruebe el ZIP y su estado."},
                    NoRowsCase{"missingA", unlistedA, texas,
                               u"No published rows for A. Check the ZIP and its state.",
                               u"Sin filas publicadas para A. Compruebe el ZIP y su estado."},
                    NoRowsCase{"missingBoth", unlistedA, unlistedB,
                               u"No published rows for A + B. Check the ZIP and its state.",
                               u"Sin filas publicadas para A + B. Compruebe el ZIP y su estado."}),
    [](const testing::TestParamInfo<NoRowsCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(Comparison, SamePlaceOnBothSidesDiffersByZero) {
    const TaxYearTable table = fixtureTable(fixtureData);
    const struct {
        int measureIndex;
        std::u16string zero;
    } cases[] = {{amountMeasure, u"$0"}, {countMeasure, u"0"}, {derivedMeasure, u"$0.00"}};
    for (const auto& c : cases) {
        const ComparisonView view = windowComparison(false, california, california, c.measureIndex, table);
        ASSERT_TRUE(view.copyEnabled);
        for (const ComparisonRow& row : view.rows) EXPECT_EQ(row[3], c.zero) << c.measureIndex;
    }
}

// Records in different bands, or a record whose derived value is missing,
// still count as found.
TEST(Comparison, FoundRecordsNeedNotShareABandOrAValue) {
    const TaxYearTable table = fixtureTable(fixtureData);
    const ComparisonView disjoint = windowComparison(false, beverlyHills, allen, countMeasure, table);
    EXPECT_EQ(disjoint.status, englishSuccess);
    EXPECT_TRUE(disjoint.copyEnabled);
    const ComparisonRow first = {u"1 \u2013 24,999", u"10", u"\u2014", u"\u2014"};
    const ComparisonRow last = {u"200,000+", u"\u2014", u"60", u"\u2014"};
    EXPECT_EQ(disjoint.rows[0], first);
    EXPECT_EQ(disjoint.rows[5], last);

    const ComparisonView noWages = windowComparison(false, california, nevadaZip, derivedMeasure, table);
    EXPECT_EQ(noWages.status, englishSuccess);
    EXPECT_TRUE(noWages.copyEnabled);
    EXPECT_EQ(noWages.rows[0][2], u"\u2014");
    EXPECT_EQ(noWages.rows[0][3], u"\u2014");
}

}  // namespace
