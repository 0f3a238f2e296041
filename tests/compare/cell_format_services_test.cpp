#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "window_comparison.h"
#include "compare/number_format.h"
#include "fixture_table.h"
#include "locale_double.h"
#include "locale/locale_state.h"

namespace {

class NumberService : public testing::Test {
protected:
    void SetUp() override {
        resetLocaleDouble();
        std::memcpy(localeState.formattingLocale, u"en-US", sizeof u"en-US");
    }
    void TearDown() override { std::memcpy(localeState.formattingLocale, u"en-US", sizeof u"en-US"); }
};

TEST_F(NumberService, AsksForSeparatorsThenFormatsTheNeutralText) {
    std::memcpy(localeState.formattingLocale, u"de-DE", sizeof u"de-DE");
    localeScript().localeInfo[localeSDecimal] = replyWith(u",");
    localeScript().localeInfo[localeSThousand] = replyWith(u".");

    EXPECT_EQ(formatNumber(-1234.5, 2), u"-1.234,50");

    const std::vector<LocaleCall> queries = localeCallsOf(LocaleService::getLocaleInfo);
    ASSERT_EQ(queries.size(), 2u);
    const std::uint32_t types[] = {localeSDecimal, localeSThousand};
    for (std::size_t i = 0; i < queries.size(); ++i) {
        EXPECT_EQ(queries[i].locale, u"de-DE");
        EXPECT_EQ(queries[i].typeOrFlags, types[i]);
        EXPECT_EQ(queries[i].bufferSize, 12);
        EXPECT_TRUE(queries[i].bufferNulFilled);
    }
    const std::vector<LocaleCall> formats = localeCallsOf(LocaleService::getNumberFormat);
    ASSERT_EQ(formats.size(), 1u);
    const LocaleCall& call = formats[0];
    EXPECT_EQ(call.locale, u"de-DE");
    EXPECT_EQ(call.typeOrFlags, 0u);
    EXPECT_EQ(call.input, u"-1234.50");
    EXPECT_EQ(call.bufferSize, 128);
    EXPECT_TRUE(call.bufferNulFilled);
    ASSERT_TRUE(call.numberFormat.has_value());
    EXPECT_EQ(call.numberFormat->numDigits, 2u);
    EXPECT_EQ(call.numberFormat->leadingZero, 1u);
    EXPECT_EQ(call.numberFormat->grouping, 3u);
    EXPECT_EQ(call.numberFormat->negativeOrder, 1u);
    EXPECT_EQ(call.decimalSep, u",");
    EXPECT_EQ(call.thousandSep, u".");
}

TEST_F(NumberService, NeutralInputRoundsToTheDecimals) {
    // Exact halves go to the even neighbour, so 0.5 gives 0 and 1.5 gives 2. A negative that
    // rounds to zero keeps its sign, as -0.004 does in -0.00.
    const struct {
        double value;
        int decimals;
        std::u16string input;
    } cases[] = {
        {52345.678, 2, u"52345.68"}, {0.5, 0, u"0"}, {1.5, 0, u"2"},       {-0.004, 2, u"-0.00"},
        {199999, 0, u"199999"},      {0.05, 2, u"0.05"}, {-4294967295000.0, 0, u"-4294967295000"},
    };
    for (const auto& c : cases) {
        // Without the reset, calls from earlier cases would still be counted and the size check
        // would fail from the second case on.
        resetLocaleDouble();
        formatNumber(c.value, c.decimals);
        const std::vector<LocaleCall> formats = localeCallsOf(LocaleService::getNumberFormat);
        ASSERT_EQ(formats.size(), 1u);
        EXPECT_EQ(formats[0].input, c.input) << c.value;
    }
}

// Whatever the service gives back that cannot be shown, the neutral text
// takes its place.
TEST_F(NumberService, FallsBackToThePlainText) {
    const struct {
        const char* why;
        std::optional<ScriptedText> reply;
        std::u16string separator;
        double value;
        int decimals;
        std::u16string text;
    } cases[] = {
        {"failure", failure(), u",", 1234567, 0, u"1234567"},
        {"failureNegative", failure(), u",", -12, 0, u"-12"},
        {"cyrillicDigits", replyWith(u"1\u00A0234\u00A0567 \u043B\u0432"), u",", 1234567, 0, u"1234567"},
        {"cyrillicDecimals", replyWith(u"52\u00A0345,68 \u0440."), u",", 52345.678, 2, u"52345.68"},
        {"firstCyrillicUnit", replyWith(u"\u04001"), u",", 1, 0, u"1"},
        {"lastSupplementUnit", replyWith(u"1\u052F"), u",", 1, 0, u"1"},
        {"cyrillicSeparator", std::nullopt, u"\u0430", 1234567, 0, u"1234567"},
    };
    for (const auto& c : cases) {
        resetLocaleDouble();
        localeScript().numberText = c.reply;
        localeScript().localeInfo[localeSThousand] = replyWith(c.separator);
        EXPECT_EQ(formatNumber(c.value, c.decimals), c.text) << c.why;
    }
}

// An unknown separator would leave the decimals run into the integer digits.
TEST_F(NumberService, FailedSeparatorQueryGivesThePlainText) {
    for (std::uint32_t type : {localeSDecimal, localeSThousand}) {
        resetLocaleDouble();
        localeScript().localeInfo[type] = failure();
        EXPECT_EQ(formatNumber(1234.5, 2), u"1234.50") << type;
    }
}

TEST_F(NumberService, ShowsTextJustOutsideTheCyrillicBlocks) {
    // U+03FF and U+0530 sit directly outside the refused range, whose end units U+0400 and U+052F
    // are tested above.
    const std::u16string nearMisses[] = {u"1\u03FF2", u"1\u05302"};
    for (const std::u16string& reply : nearMisses) {
        localeScript().numberText = replyWith(reply);
        EXPECT_EQ(formatNumber(12, 0), reply);
    }
}

TEST_F(NumberService, CurrencyCellsKeepTheirPrefixOverThePlainText) {
    const std::vector<unsigned char> noRecords;
    const TaxYearTable table = fixtureTable(noRecords);
    localeScript().numberText = failure();
    EXPECT_EQ(formatValueCell({-1250.5, true}, measureAt(table, -1), table), u"\u2212$1250.50");
    EXPECT_EQ(formatValueCell({1234000, true}, measureAt(table, 1), table), u"$1234000");
    EXPECT_EQ(formatValueCell({-12, true}, measureAt(table, 0), table), u"-12");
}

}  // namespace
