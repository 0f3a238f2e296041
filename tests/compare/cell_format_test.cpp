#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "window_comparison.h"
#include "compare/number_format.h"
#include "fixture_table.h"
#include "locale/locale_state.h"

namespace {

constexpr int derived = -1;
constexpr int countMeasure = 0;    // N1
constexpr int amountMeasure = 1;   // A00200

const std::vector<unsigned char> noRecords;

struct CellCase {
    int measureIndex;
    MeasureValue value;
    std::u16string text;
};

TEST(ValueCell, PrefixDecimalsAndDashFollowTheMeasure) {
    const TaxYearTable table = fixtureTable(noRecords);
    const CellCase cases[] = {
        {derived, {52345.678, true}, u"$52,345.68"},
        {derived, {-1250.5, true}, u"\u2212$1,250.50"},
        {derived, {-0.004, true}, u"\u2212$0.00"},
        {derived, {0.0, true}, u"$0.00"},
        {derived, {0.5, true}, u"$0.50"},
        {derived, {13995.761377681722, true}, u"$13,995.76"},
        {amountMeasure, {1234000, true}, u"$1,234,000"},
        {amountMeasure, {-5000, true}, u"\u2212$5,000"},
        {amountMeasure, {0, true}, u"$0"},
        {amountMeasure, {-4294967295000.0, true}, u"\u2212$4,294,967,295,000"},
        {countMeasure, {1234, true}, u"1,234"},
        {countMeasure, {-12, true}, u"-12"},
        {countMeasure, {-1234567, true}, u"-1,234,567"},
        {countMeasure, {999, true}, u"999"},
        {derived, {52345.678, false}, u"\u2014"},
        {amountMeasure, {1234000, false}, u"\u2014"},
        {countMeasure, {1234, false}, u"\u2014"},
    };
    for (const CellCase& c : cases)
        EXPECT_EQ(formatValueCell(c.value, measureAt(table, c.measureIndex), table), c.text)
            << "measure " << c.measureIndex << " value " << c.value.value;
}

TEST(NumberText, BandBoundsGroupByThrees) {
    EXPECT_EQ(formatNumber(1, 0), u"1");
    EXPECT_EQ(formatNumber(25000, 0), u"25,000");
    EXPECT_EQ(formatNumber(199999, 0), u"199,999");
}

// A C locale whose printf writes "," for the point must not reach the number
// service's input, which takes only the neutral form.
TEST(NumberText, IgnoresTheCLocale) {
    const char* const commaLocales[] = {"de_DE.UTF-8", "de_DE.utf8", "German_Germany.1252", "de-DE"};
    // Copied into a string because later setlocale calls may overwrite the text that the returned
    // pointer refers to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const char* chosen = nullptr;
    for (const char* name : commaLocales) {
        if (std::setlocale(LC_ALL, name) == nullptr) continue;
        char probe[16];
        // A locale name that is accepted need not use a comma, so a printed 1.5 decides: only 1,5
        // will do.
        std::snprintf(probe, sizeof probe, "%.1f", 1.5);
        if (std::strcmp(probe, "1,5") == 0) {
            chosen = name;
            break;
        }
    }
    if (chosen == nullptr) {
        std::setlocale(LC_ALL, previous.c_str());
        FAIL() << "no C locale with a decimal comma is installed (tools/ensure-deps.sh makes de_DE.UTF-8)";
    }
    const std::u16string grouped = formatNumber(1234567.891, 2);
    const std::u16string small = formatNumber(0.5, 2);
    // Restored before the expectations, so that nothing but the two calls above runs under the
    // comma locale.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(grouped, u"1,234,567.89") << chosen;
    EXPECT_EQ(small, u"0.50") << chosen;
}

}  // namespace
