#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "catalogue_file.h"
#include "compare/comparison_builder.h"
#include "compare/state_table.h"
#include "data/table_format.h"
#include "fixture_table.h"
#include "analysis/place_ranking.h"
#include "analysis_measure.h"
#include "compare/measure_text.h"
#include "compare/number_format.h"
#include "ui/measure_list_choice.h"
#include "analysis/zip_places.h"

// The questions of the data on two small tables written here with the
// columns of the checked-in catalogue files; every expected number is
// worked out below from the fixture's own integers.

namespace {

// One record: a place in one band. ZIP 0 stands for the state's total and 99999 for its remainder,
// and the tests expect both to be kept out of ZIP lists and ZIP rankings.
struct Row {
    const char* state;
    int zip;
    int band;
    int n1;
    int a00100;   // thousands of dollars
    int a00200;   // thousands of dollars
    int n00200;
};

// Six bands of a place, value(band) for each column.
std::vector<Row> place(const char* state, int zip, int n1, int a00100, int a00200, int n00200, int firstBand = 1,
                       int lastBand = 6) {
    // Since every column grows with the band, a place with all six bands sums to 21 times its base
    // value (1 + 2 + ... + 6). Bands 1 to 3 sum to 6 times the base, and bands 4 to 6 to 15 times.
    std::vector<Row> rows;
    for (int band = firstBand; band <= lastBand; ++band)
        rows.push_back({state, zip, band, n1 * band, a00100 * band, a00200 * band, n00200 * band});
    return rows;
}

// The state totals are numbers of their own, not sums of the ZIP rows: AK has 100 returns in band
// 1, while its ZIP rows there add up to 22. A result built from the wrong kind of row therefore
// shows. The two loops at the end replace single cells, so CA 94105 and CA 90210 no longer follow
// the plain multiples of the band.
std::vector<Row> rows2023() {
    std::vector<Row> rows;
    const auto add = [&](const std::vector<Row>& more) { rows.insert(rows.end(), more.begin(), more.end()); };
    add(place("AK", 0, 100, 1000, 500, 50));
    add(place("AK", 99501, 10, 200, 100, 10));          // 10,000 a wage return in every band
    add(place("AK", 99502, 5, 90, 50, 5, 1, 3));        // bands 1 to 3 only
    add(place("AK", 99999, 7, 70, 70, 7));
    add(place("CA", 0, 1000, 90000, 45000, 900));
    add(place("CA", 90001, 20, 300, 100, 10));          // 10,000 too: a tie with AK 99501
    add(place("CA", 90210, 30, 4000, 900, 10));
    add(place("CA", 94105, 40, 500, 300, 20));
    add(place("CA", 95001, 8, 80, 0, 0));               // no wage returns at all
    add(place("CA", 99999, 9, 90, 90, 9));
    add(place("DC", 0, 300, 30000, 20000, 250));
    add(place("DC", 20001, 12, 600, 240, 12));
    add(place("DC", 99999, 3, 30, 30, 3));
    add(place("TX", 0, 2000, 150000, 90000, 1800));
    add(place("TX", 75001, 15, 700, 330, 11, 4, 6));    // bands 4 to 6 only
    add(place("TX", 99999, 11, 110, 110, 11));
    // Band 2 of CA 94105 has no wage returns; its other bands do.
    for (Row& row : rows)
        if (std::string(row.state) == "CA" && row.zip == 94105 && row.band == 2) row.a00200 = row.n00200 = 0;
    // Band 6 of CA 90210 holds most of its returns.
    for (Row& row : rows)
        if (std::string(row.state) == "CA" && row.zip == 90210 && row.band == 6) row.n1 = 600;
    return rows;
}

// Holds only CA and TX, with values for the totals and for CA 90210 that differ from 2023, so a
// comparison that took a side from the wrong year would fail.
std::vector<Row> rows2022() {
    std::vector<Row> rows;
    for (const auto& more : {place("CA", 0, 990, 85000, 43000, 880), place("CA", 90210, 28, 3800, 870, 9),
                             place("CA", 99999, 9, 90, 90, 9), place("TX", 0, 1900, 140000, 85000, 1700)})
        rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

// The first match counts. ADD_FAILURE marks the test as failed but does not stop it, so the 0 is
// only there to let the caller go on.
std::size_t positionIn(const std::vector<CatalogueFileEntry>& catalogue, const std::u16string& code) {
    for (std::size_t i = 0; i < catalogue.size(); ++i)
        if (catalogue[i].code == code) return i;
    ADD_FAILURE() << "no such code in the catalogue file";
    return 0;
}

// A table of the year in memory, its columns placed by the catalogue file.
struct FixtureYear {
    std::vector<Row> rows;
    // Kept as a member so that the buffer handed to describeTableBytes lives as long as the table
    // described from it.
    std::vector<unsigned char> bytes;
    TaxYearTable table;

    // The body reads the member rows and not fixtureRows, which has been moved from by then.
    FixtureYear(int year, std::vector<Row> fixtureRows)
        : rows(std::move(fixtureRows)), table(unloadedTable(*findTaxYear(year))) {
        const std::vector<CatalogueFileEntry> catalogue = readCatalogueFile(year);
        std::vector<FixtureRecord> records;
        for (const Row& row : rows) {
            // Columns the rows do not give stay 0. The four that are given are found by code,
            // because their position depends on the year's catalogue.
            std::vector<std::int32_t> values(catalogue.size(), 0);
            values[positionIn(catalogue, u"N1")] = row.n1;
            values[positionIn(catalogue, u"A00100")] = row.a00100;
            values[positionIn(catalogue, u"A00200")] = row.a00200;
            values[positionIn(catalogue, u"N00200")] = row.n00200;
            records.push_back({makeRecordKey(char16_t(row.state[0]), char16_t(row.state[1]), row.zip, row.band),
                               values});
        }
        // Puts the records in ascending key order, whatever order the rows were written in.
        std::sort(records.begin(), records.end(),
                  [](const FixtureRecord& a, const FixtureRecord& b) { return a.key < b.key; });
        bytes = fixtureTableBytes(catalogue.size(), records);
        describeTableBytes(table, bytes.data(), bytes.size());
    }

    // Gives null when the place has no such band, which the all-bands test takes as an incomplete
    // place. The pointer leads into rows and is valid as long as the fixture.
    const Row* row(const std::string& state, int zip, int band) const {
        for (const Row& r : rows)
            if (r.state == state && r.zip == zip && r.band == band) return &r;
        return nullptr;
    }
};

// The static object is built in place at the first call and stays until the program ends, so
// pointers to its table remain valid across tests.
const FixtureYear& fixture2023() {
    static const FixtureYear year(2023, rows2023());
    return year;
}
const FixtureYear& fixture2022() {
    static const FixtureYear year(2022, rows2022());
    return year;
}

// Uses EXPECT and not ASSERT, because ASSERT returns without a value and so cannot stand in a
// function that returns one. After a failure the test goes on with whatever was read.
AnalysisMeasure measure(const TaxYearTable& table, const std::string& text) {
    AnalysisMeasure read;
    std::string word;
    EXPECT_EQ(readAnalysisMeasure(text, table, read, word), MeasureProblem::none) << text;
    return read;
}

// The result points into stateTable and not into the temporary string, so it outlives this call.
// Copying char by char is enough because the abbreviations are plain ASCII.
const char16_t* abbreviationOf(const std::string& state) {
    return stateTable[stateListIndex(std::u16string(state.begin(), state.end()))].abbreviation;
}

// Goes through the real validation, so a test can also make an invalid place, such as CA with
// "9021". An empty ZIP selects the state's total.
PlaceSelection placeOf(const char16_t* abbreviation, const std::u16string& zip) {
    return validatePlace(stateListIndex(abbreviation), zip);
}

// What a column gives for one fixture row, worked out from its integers.
struct Expected {
    bool available;
    double value;
};

// Amounts are in thousands, hence the factor 1000: AK 99501 in band 1 gives 100 * 1000 / 10 =
// 10,000. A count of 0 makes the value unavailable instead of dividing by it.
Expected derivedOf(double amount, double count) {
    if (count <= 0) return {false, 0};
    return {true, amount * 1000.0 / count};
}

TEST(Zips, ASmallAndALargeStateInOrderWithoutTotalsOrRemainders) {
    const FixtureYear& year = fixture2023();
    const struct {
        const char16_t* state;
        std::vector<std::vector<std::int64_t>> zips;   // zip, N1 over all six bands (-1: none), bands
    } cases[] = {
        {u"AK", {{99501, 10 * 21, 6}, {99502, -1, 3}}},
        {u"CA", {{90001, 20 * 21, 6}, {90210, 30 * 15 + 600, 6}, {94105, 40 * 21, 6}, {95001, 8 * 21, 6}}},
        {u"TX", {{75001, -1, 3}}},
        {u"WY", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.state, c.state + 2));
        std::vector<ZipSummary> zips;
        ASSERT_TRUE(stateZips(year.table, c.state, zips));
        ASSERT_EQ(zips.size(), c.zips.size());
        for (std::size_t i = 0; i < zips.size(); ++i) {
            EXPECT_EQ(zips[i].zip, c.zips[i][0]);
            EXPECT_EQ(zips[i].returns.available, c.zips[i][1] >= 0);
            if (c.zips[i][1] >= 0) {
                EXPECT_EQ(zips[i].returns.value, double(c.zips[i][1]));
            }
            EXPECT_EQ(zips[i].bands, c.zips[i][2]);
        }
    }
}

// ZIP 0 and 99999 occur under several states and so must name none. 75002 lies right after an
// existing ZIP, which catches a search that settles for a near match.
TEST(BareZip, ItsStateIsTheOneWhoseRecordsHoldIt) {
    const FixtureYear& year = fixture2023();
    const struct {
        std::int32_t zip;
        const char16_t* state;   // null: no state has it
    } cases[] = {{90210, u"CA"}, {99501, u"AK"}, {99502, u"AK"}, {20001, u"DC"}, {75001, u"TX"},
                 {75002, nullptr}, {1001, nullptr}, {0, nullptr}, {99999, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zip);
        const char16_t* found = stateHoldingZip(year.table, c.zip);
        if (c.state == nullptr) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(std::u16string(found), c.state);
        }
    }
    // A table with no bytes described must answer null for a ZIP that the filled table does find.
    const TaxYearTable empty = unloadedTable(*findTaxYear(2023));
    EXPECT_EQ(stateHoldingZip(empty, 90210), nullptr);
}

TEST(RatioMeasures, AmountPerCountAndTheDerivedAverageIsA00200OverN00200) {
    const FixtureYear& year = fixture2023();
    const AnalysisMeasure derived = measure(year.table, "");
    const AnalysisMeasure wagesRatio = measure(year.table, "a00200/n00200");
    const AnalysisMeasure agiPerReturn = measure(year.table, "A00100/N1");
    for (const Row& row : year.rows) {
        SCOPED_TRACE(std::string(row.state) + " " + std::to_string(row.zip) + " " + std::to_string(row.band));
        const RecordValues values = findRecord(year.table, abbreviationOf(row.state), row.zip, row.band);
        ASSERT_NE(values, nullptr);
        const Expected wages = derivedOf(row.a00200, row.n00200);
        const MeasureValue byRatio = analysisValue(year.table, wagesRatio, values, 1.0);
        const MeasureValue byDerived = analysisValue(year.table, derived, values, 1.0);
        const MeasureValue window = analysisValue(year.table, measureOfItem(year.table, 0), values, 1.0);
        EXPECT_EQ(byRatio.available, wages.available);
        EXPECT_EQ(byDerived.available, wages.available);
        if (wages.available) {
            EXPECT_EQ(byRatio.value, wages.value);
            EXPECT_EQ(byDerived.value, wages.value);
            EXPECT_EQ(window.value, wages.value);
        }
        const MeasureValue agi = analysisValue(year.table, agiPerReturn, values, 1.0);
        ASSERT_TRUE(agi.available);
        EXPECT_EQ(agi.value, double(row.a00100) * 1000.0 / double(row.n1));
    }
    EXPECT_FALSE(analysisValue(year.table, agiPerReturn, nullptr, 1.0).available);
    EXPECT_EQ(cellForm(agiPerReturn, year.table).decimals, 2);
    EXPECT_EQ(measureTitle(false, agiPerReturn, year.table),
              u"Adjust gross income (AGI) / Number of returns  [A00100/N1]");
}

// The reported word depends on the fault. A ratio of the wrong form gives back the whole text, as
// with "A00100/A00200", while an unknown code is named alone, so "A00100/n99999" gives "n99999".
// The word keeps the capitals it was typed with. The last case is accepted and still returns its
// word.
TEST(RatioMeasures, RefusedTextsNameTheWordAtFault) {
    const TaxYearTable& table = fixture2023().table;
    const struct {
        const char* text;
        MeasureProblem problem;
        const char* word;
    } cases[] = {
        {"A99999", MeasureProblem::unknownCode, "A99999"},
        {"n07260", MeasureProblem::unknownCode, "n07260"},
        {"A00100/A00200", MeasureProblem::notAmountPerCount, "A00100/A00200"},
        {"N1/N1", MeasureProblem::notAmountPerCount, "N1/N1"},
        {"A00100/", MeasureProblem::notAmountPerCount, "A00100/"},
        {"A00100/MARS1", MeasureProblem::notAmountPerCount, "A00100/MARS1"},
        {"A00100/n99999", MeasureProblem::unknownCode, "n99999"},
        {"A99999/N1", MeasureProblem::unknownCode, "A99999"},
        {"Derived", MeasureProblem::none, "Derived"},
    };
    for (const auto& c : cases) {
        AnalysisMeasure read;
        std::string word;
        EXPECT_EQ(readAnalysisMeasure(c.text, table, read, word), c.problem) << c.text;
        EXPECT_EQ(word, c.word);
    }
}

// The records of a place in the fixture's table, band by band.
struct PlaceRecords {
    // Indexed by band - 1; an entry stays null where the place has no record for that band.
    RecordValues bands[bandCount] = {};
};

PlaceRecords recordsOf(const TaxYearTable& table, const char16_t* state, int zip) {
    PlaceRecords records;
    for (int band = 1; band <= bandCount; ++band) records.bands[band - 1] = findRecord(table, state, zip, band);
    return records;
}

// An average over all bands has to be the sum of amounts over the sum of counts, not the mean of
// the bands' averages. CA 94105 lacks wage returns in band 2, so its sums are 300 * 19 and 20 *
// 19, which give 5,700 * 1000 / 380 = 15,000. A place that lacks a whole record, such as TX 75001,
// has no all-bands value for any of the four measures.
TEST(AllBands, SumsForCountsAndAmountsSumOverSumForAverages) {
    const FixtureYear& year = fixture2023();
    const struct {
        const char* name;
        const char16_t* state;
        int zip;
    } places[] = {{"six bands", u"CA", 90210}, {"band 2 without wage returns", u"CA", 94105},
                  {"no wage returns", u"CA", 95001}, {"bands 4 to 6 only", u"TX", 75001},
                  {"a state total", u"DC", 0}};
    for (const auto& p : places) {
        SCOPED_TRACE(p.name);
        const std::string state(p.state, p.state + 2);
        double n1 = 0, a00100 = 0, a00200 = 0, n00200 = 0;
        bool whole = true;
        for (int band = 1; band <= bandCount; ++band) {
            const Row* row = year.row(state, p.zip, band);
            if (row == nullptr) {
                whole = false;
                continue;
            }
            n1 += row->n1;
            a00100 += row->a00100;
            a00200 += row->a00200;
            n00200 += row->n00200;
        }
        const PlaceRecords records = recordsOf(year.table, p.state, p.zip);
        const auto total = [&](const std::string& code) {
            return allBandsValue(year.table, measure(year.table, code), records.bands, 1.0);
        };
        // In the same order as codes below. For CA 95001 the third value is 0 / 0, which does no
        // harm because a value is compared only when its flag is set.
        const Expected expected[] = {{whole, n1}, {whole, a00200 * 1000.0},
                                     {whole && n00200 > 0, a00200 * 1000.0 / n00200},
                                     {whole && n1 > 0, a00100 * 1000.0 / n1}};
        const char* codes[] = {"N1", "A00200", "derived", "A00100/N1"};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(codes[i]);
            const MeasureValue value = total(codes[i]);
            EXPECT_EQ(value.available, expected[i].available);
            if (expected[i].available) {
                EXPECT_EQ(value.value, expected[i].value);
            }
        }
    }
}

// The code is read once for each side against that side's own table, because the two years need
// not have a measure in the same column. The request keeps pointers to the tables, so the fixtures
// must outlive it.
ComparisonRequest request(const FixtureYear& yearA, PlaceSelection a, const FixtureYear& yearB, PlaceSelection b,
                          const std::string& code) {
    ComparisonRequest r;
    r.a = {std::move(a), &yearA.table, measure(yearA.table, code)};
    r.b = {std::move(b), &yearB.table, measure(yearB.table, code)};
    return r;
}

void expectSameView(const ComparisonView& got, const ComparisonView& window) {
    EXPECT_EQ(got.columnTitles, window.columnTitles);
    EXPECT_EQ(got.hasRows, window.hasRows);
    EXPECT_EQ(got.status, window.status);
    EXPECT_EQ(got.comparisonText, window.comparisonText);
    EXPECT_EQ(got.copyEnabled, window.copyEnabled);
    // Without rows there is nothing more to compare; the titles, status and text above have been
    // checked by then.
    if (!window.hasRows) return;
    EXPECT_EQ(got.rows, window.rows);
    EXPECT_EQ(got.measureTitle, window.measureTitle);
}

// The measure read from --measure and the one the window's list holds for
// the same code give the same comparison.
TEST(Comparison, OneYearIsTheWindowsComparisonToTheCharacter) {
    const FixtureYear& year = fixture2023();
    const struct {
        const char* name;
        PlaceSelection a, b;
        std::string code;
        bool spanish;
    } cases[] = {
        {"derived", placeOf(u"CA", u""), placeOf(u"TX", u""), "", false},
        {"an amount of ZIP places, Spanish", placeOf(u"CA", u"90210"), placeOf(u"TX", u"75001"), "A00200", true},
        {"a count, no rows for B", placeOf(u"CA", u""), placeOf(u"TX", u"90210"), "N1", false},
        {"an invalid place", placeOf(u"CA", u"9021"), placeOf(u"TX", u""), "N1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string code(c.code.begin(), c.code.end());
        const std::int64_t item =
            measureItemForCode(year.table.measures, year.table.measureCount, c.code.empty() ? nullptr : code.c_str());
        ComparisonRequest r = request(year, c.a, year, c.b, c.code);
        r.spanishUi = c.spanish;
        expectSameView(buildComparison(r), buildComparison(sameYearRequest(c.spanish, c.a, c.b,
                                                                           measureOfItem(year.table, item), year.table)));
    }
}

TEST(Comparison, YearOverYearColumnsAreTheSingleYearComparisons) {
    const FixtureYear& old = fixture2022();
    const FixtureYear& latest = fixture2023();
    for (const std::string code : {"", "A00200", "N1"}) {
        SCOPED_TRACE(code);
        for (const std::u16string zip : {u"", u"90210"}) {
            const PlaceSelection ca = placeOf(u"CA", zip);
            const ComparisonView both = buildComparison(request(old, ca, latest, ca, code));
            const ComparisonView single2022 =
                buildComparison(request(old, ca, old, placeOf(u"TX", u""), code));
            const ComparisonView single2023 =
                buildComparison(request(latest, placeOf(u"TX", u""), latest, ca, code));
            ASSERT_TRUE(both.copyEnabled);
            for (int band = 0; band < bandCount; ++band) {
                EXPECT_EQ(both.rows[band][1], single2022.rows[band][1]);
                EXPECT_EQ(both.rows[band][2], single2023.rows[band][2]);
                EXPECT_EQ(both.values[band].a.value, single2022.values[band].a.value);
                EXPECT_EQ(both.values[band].b.value, single2023.values[band].b.value);
            }
            const std::u16string label = ca.label;
            EXPECT_EQ(both.columnTitles[1], label + u" \u00B7 2022");
            EXPECT_EQ(both.columnTitles[2], label + u" \u00B7 2023");
            const std::u16string& text = both.comparisonText;
            EXPECT_EQ(text.substr(0, text.find(u"\r\n")),
                      u"Fernwhistle\tSynthetic stand-in, not IRS SOI\t2022 \u00B7 2023");
            EXPECT_EQ(std::count(text.begin(), text.end(), u'\n'), 9);
        }
    }
}

// Two years of different origin: the copy's first line, and the chart that
// takes the same origin, claim no more than the less certain table.
TEST(Comparison, TwoYearsClaimTheWeakerOrigin) {
    constexpr TableOrigin published = TableOrigin::published;
    constexpr TableOrigin unverified = TableOrigin::publishedUnverified;
    constexpr TableOrigin standIn = TableOrigin::standIn;
    const struct {
        TableOrigin a, b;
        std::u16string field;
    } cases[] = {
        {published, published, u"IRS SOI"},
        {published, standIn, u"Synthetic stand-in, not IRS SOI"},
        {standIn, published, u"Synthetic stand-in, not IRS SOI"},
        {published, unverified, u"Unverified files, not confirmed IRS SOI"},
        {unverified, published, u"Unverified files, not confirmed IRS SOI"},
        {unverified, standIn, u"Synthetic stand-in, not IRS SOI"},
    };
    const FixtureYear& old = fixture2022();
    const FixtureYear& latest = fixture2023();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.a)) + " " + std::to_string(int(c.b)));
        TaxYear yearA = old.table.year;
        TaxYear yearB = latest.table.year;
        yearA.origin = c.a;
        yearB.origin = c.b;
        TaxYearTable tableA = unloadedTable(yearA);
        TaxYearTable tableB = unloadedTable(yearB);
        describeTableBytes(tableA, old.bytes.data(), old.bytes.size());
        describeTableBytes(tableB, latest.bytes.data(), latest.bytes.size());
        ComparisonRequest r = request(old, placeOf(u"CA", u""), latest, placeOf(u"TX", u""), "");
        r.a.table = &tableA;
        r.b.table = &tableB;
        EXPECT_EQ(comparisonOrigin(r), weakerOrigin(c.a, c.b));
        const std::u16string& text = buildComparison(r).comparisonText;
        EXPECT_EQ(text.substr(0, text.find(u"\r\n")), u"Fernwhistle\t" + c.field + u"\t2022 \u00B7 2023");
    }
}

TEST(Comparison, DollarsOfAYearConvertAmountsAndNotCounts) {
    const FixtureYear& old = fixture2022();
    const FixtureYear& latest = fixture2023();
    const double factor = 304.702 / 292.655;
    const PlaceSelection ca = placeOf(u"CA", u"");
    const struct {
        std::string code;
        bool converted;
    } cases[] = {{"A00200", true}, {"", true}, {"A00100/N1", true}, {"N1", false}, {"N00200", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ComparisonRequest r = request(old, ca, latest, ca, c.code);
        r.dollarsOf = findTaxYear(2023);
        const ComparisonView real = buildComparison(r);
        const ComparisonView asPublished = buildComparison(request(old, ca, latest, ca, c.code));
        EXPECT_EQ(real.dollarsConverted, c.converted);
        for (int band = 0; band < bandCount; ++band) {
            const Row& row = *old.row("CA", 0, band + 1);
            double published = 0;
            if (c.code == "A00200") published = row.a00200 * 1000.0;
            if (c.code.empty()) published = row.a00200 * 1000.0 / row.n00200;
            if (c.code == "A00100/N1") published = row.a00100 * 1000.0 / row.n1;
            if (c.code == "N1") published = row.n1;
            if (c.code == "N00200") published = row.n00200;
            EXPECT_EQ(asPublished.values[band].a.value, published);
            EXPECT_EQ(real.values[band].a.value, c.converted ? published * factor : published);
            // 2023 is already in 2023 dollars.
            EXPECT_EQ(real.values[band].b.value, asPublished.values[band].b.value);
        }
        const std::u16string title = real.measureTitle;
        EXPECT_EQ(title.find(u" \u00B7 in 2023 dollars (CPI-U)") != std::u16string::npos, c.converted);
    }
    EXPECT_EQ(dollarFactor(*findTaxYear(2022), *findTaxYear(2023)), factor);
    EXPECT_EQ(dollarFactor(*findTaxYear(2023), *findTaxYear(2023)), 1.0);
    // A year of no known index converts nothing: the tool refuses to be asked.
    TaxYear unknown = *findTaxYear(2023);
    unknown.consumerPriceIndex = 0;
    EXPECT_EQ(dollarFactor(unknown, *findTaxYear(2023)), 0.0);
    EXPECT_EQ(dollarFactor(*findTaxYear(2022), unknown), 0.0);
}

TEST(Comparison, AllBandsRowAndPercentChange) {
    const FixtureYear& year = fixture2023();
    const ComparisonView n1 =
        buildComparison(request(year, placeOf(u"CA", u"90210"), year, placeOf(u"TX", u"75001"), "N1"));
    EXPECT_EQ(n1.allBands.a.value, 30.0 * 15 + 600);
    EXPECT_FALSE(n1.allBands.b.available) << "TX 75001 lacks bands 1 to 3";
    EXPECT_FALSE(n1.allBands.difference.available);
    EXPECT_FALSE(n1.allBandsPercentChange.available);
    for (int band = 0; band < 3; ++band) EXPECT_FALSE(n1.percentChange[band].available);
    EXPECT_EQ(n1.percentChange[5].value, (15.0 * 6 - 600) / 600 * 100);

    const ComparisonView wages =
        buildComparison(request(year, placeOf(u"CA", u""), year, placeOf(u"TX", u""), ""));
    const double a = 45000.0 * 21 * 1000 / (900.0 * 21);
    const double b = 90000.0 * 21 * 1000 / (1800.0 * 21);
    EXPECT_EQ(wages.allBands.a.value, a);
    EXPECT_EQ(wages.allBands.b.value, b);
    EXPECT_EQ(wages.allBandsPercentChange.value, (b - a) / a * 100);

    EXPECT_FALSE(percentChange({0.0, true}, {5.0, true}).available);
    EXPECT_EQ(percentChange({-50.0, true}, {-25.0, true}).value, 50.0);
    EXPECT_FALSE(percentChange({10.0, true}, {0.0, false}).available);
}

// A place's value worked out from the fixture's rows: the band's, or the six
// together (sum over sum for a ratio), or with share the band's share.
struct RankExpectation {
    std::string state;
    int zip;
    double value;
};

// Works out the ranking's input without the ranking code: it groups the fixture's rows by place,
// forms one value for each and counts in unavailable the places that have none. The result is in
// key order, neither sorted by value nor cut to a limit; the caller does both.
std::vector<RankExpectation> expectedRanking(const FixtureYear& year, const std::string& scope, int band,
                                            bool derived, bool share, std::size_t& unavailable) {
    // The map keeps places in key order, which later settles ties. The ZIP stands beside the key
    // so that it can be read back without decoding the key.
    std::map<std::pair<RecordKey, int>, std::vector<const Row*>> byPlace;
    for (const Row& row : year.rows) {
        const bool wanted = scope == "states" ? row.zip == 0
                                              : row.zip != 0 && row.zip != 99999 && (scope == "US" || row.state == scope);
        if (wanted)
            byPlace[{makeRecordKey(char16_t(row.state[0]), char16_t(row.state[1]), row.zip, 0), row.zip}].push_back(
                &row);
    }
    std::vector<RankExpectation> ranked;
    // A state with no rows at all never enters the map, so it is counted here. The fixture has
    // totals for AK, CA, DC and TX, which leaves stateCount - 4.
    unavailable = scope == "states" ? stateCount - byPlace.size() : 0;
    for (const auto& [key, rows] : byPlace) {
        double amount = 0, count = 0, bandAmount = 0, bandCount_ = 0;
        bool hasBand = false;
        for (const Row* row : rows) {
            const double a = derived ? row->a00200 : row->n1;
            const double n = derived ? row->n00200 : 0;
            amount += a;
            count += n;
            // Rows start at band 1, so with band 0, meaning all bands, this never matches and the
            // sums are used instead.
            if (row->band == band) hasBand = true, bandAmount = a, bandCount_ = n;
        }
        const bool whole = rows.size() == bandCount;
        bool available = band == 0 ? whole : hasBand;
        double value = 0;
        if (share) {
            // A share needs the whole place, since its total would otherwise be too small. TX
            // 75001 has a band 6 but lacks bands 1 to 3, so it is left out. When the total is 0
            // the division below gives a value that is not used.
            available = available && whole && amount > 0;
            value = bandAmount / amount * 100.0;
        } else if (derived) {
            const double n = band == 0 ? count : bandCount_;
            available = available && n > 0;
            value = (band == 0 ? amount : bandAmount) * 1000.0 / n;
        } else {
            value = band == 0 ? amount : bandAmount;
        }
        if (!available) {
            ++unavailable;
            continue;
        }
        ranked.push_back({rows[0]->state, key.second, value});
    }
    return ranked;
}

// Each case is ranked by rankPlaces and compared with expectedRanking. In the first, five ZIPs are
// ranked and three are unavailable: AK 99502 and TX 75001 lack bands, and CA 95001 has no wage
// returns.
TEST(Rank, StatesUsAndAStateWithTiesAndUnavailablePlaces) {
    const FixtureYear& year = fixture2023();
    const struct {
        const char* name;
        std::string scope;
        std::string code;
        int band;
        bool share;
        bool bottom;
        std::size_t limit;
    } cases[] = {
        {"US, derived over all bands, ties in key order", "US", "", 0, false, false, 10},
        {"US from the bottom", "US", "", 0, false, true, 3},
        {"a state, band 2", "CA", "derived", 2, false, false, 10},
        {"a state, a count in band 4", "TX", "N1", 4, false, false, 10},
        {"the state totals", "states", "", 0, false, false, 10},
        {"the state totals from the bottom, a count", "states", "N1", 0, false, true, 2},
        {"share of returns at 200,000+", "US", "N1", 6, true, false, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RankRequest request;
        request.scope = c.scope == "US" ? RankScope::country : c.scope == "states" ? RankScope::states : RankScope::state;
        const std::u16string state(c.scope.begin(), c.scope.end());
        request.state = request.scope == RankScope::state ? stateTable[stateListIndex(state)].abbreviation : nullptr;
        request.measure = measure(year.table, c.code);
        request.band = c.band;
        request.share = c.share;
        request.limit = c.limit;
        request.fromBottom = c.bottom;
        const Ranking ranking = rankPlaces(year.table, request);

        std::size_t unavailable = 0;
        std::vector<RankExpectation> expected =
            expectedRanking(year, c.scope, c.band, c.code.empty() || c.code == "derived", c.share, unavailable);
        EXPECT_EQ(ranking.unavailable, unavailable);
        // Counts the places that have a value before the limit cuts the list.
        EXPECT_EQ(ranking.ranked, expected.size());
        std::vector<RankExpectation> ordered = expected;
        // The stable sort leaves equal values in key order, whether the list runs from the top or
        // from the bottom.
        std::stable_sort(ordered.begin(), ordered.end(), [&](const RankExpectation& x, const RankExpectation& y) {
            return c.bottom ? x.value < y.value : x.value > y.value;
        });
        ordered.resize(std::min(ordered.size(), c.limit));
        ASSERT_EQ(ranking.places.size(), ordered.size());
        for (std::size_t i = 0; i < ordered.size(); ++i) {
            const RankedPlace& got = ranking.places[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(std::u16string(got.abbreviation), std::u16string(ordered[i].state.begin(), ordered[i].state.end()));
            EXPECT_EQ(got.zip, ordered[i].zip);
            EXPECT_EQ(got.value, ordered[i].value);
            std::size_t above = 0;
            // The rank is one more than the number of strictly greater values in the full list, so
            // ties share it and the limit does not change it. It counts from the top even when the
            // list starts at the bottom: of the four state totals by N1, AK comes first in that
            // list with rank 4.
            for (const RankExpectation& other : expected) above += other.value > ordered[i].value;
            EXPECT_EQ(got.rank, above + 1);
        }
    }
}

// Pins labels and ranks as written constants, where the test above derives them. Only the measure
// is set in the first request, and the defaults rank ZIPs across states.
TEST(Rank, TiesShareARankAndLabelsAreTheWindows) {
    const FixtureYear& year = fixture2023();
    RankRequest request;
    request.measure = measure(year.table, "");
    const Ranking ranking = rankPlaces(year.table, request);
    // Ends the test if there are fewer than five places, because the loop below indexes that far.
    ASSERT_GE(ranking.places.size(), 5u);
    // 90210 (60,000), 20001 (20,000), 94105 (15,000), then 99501 and 90001 at 10,000 each.
    const std::u16string labels[] = {u"CA 90210", u"DC 20001", u"CA 94105", u"AK 99501", u"CA 90001"};
    const std::size_t ranks[] = {1, 2, 3, 4, 4};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(ranking.places[i].label, labels[i]);
        EXPECT_EQ(ranking.places[i].rank, ranks[i]);
    }
    RankRequest shares;
    shares.measure = measure(year.table, "N1");
    shares.band = 6;
    shares.share = true;
    const Ranking byShare = rankPlaces(year.table, shares);
    ASSERT_FALSE(byShare.places.empty());
    // CA 90210 has 600 of its 1,050 returns in band 6, about 57 percent. The other ZIPs with all
    // six bands have 6 / 21, about 29 percent.
    EXPECT_EQ(byShare.places[0].label, u"CA 90210");
    // For a share, count is the band's own number and total is the sum over the bands.
    EXPECT_EQ(byShare.places[0].count, 600.0);
    EXPECT_EQ(byShare.places[0].total, 30.0 * 15 + 600);
    EXPECT_EQ(byShare.places[0].value, 600.0 / (30.0 * 15 + 600) * 100.0);
    RankRequest states;
    states.scope = RankScope::states;
    states.measure = measure(year.table, "N1");
    // Texas leads with 2,000 * 21 = 42,000 returns against 21,000 for California. A state total is
    // labelled with the state's name, not its abbreviation and a ZIP.
    EXPECT_EQ(rankPlaces(year.table, states).places[0].label, u"Texas");
}

}  // namespace
