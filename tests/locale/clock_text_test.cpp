#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "locale/clock_text.h"
#include "locale_double.h"
#include "locale/locale_state.h"

namespace {

// Thursday 7 March 2024, 09:05:30.250; the third field is the weekday, counted from Sunday as 0.
// Month, day, hour and minute have one digit each, so a missing zero in the numeric form shows.
constexpr LocalTime morning{2024, 3, 4, 7, 9, 5, 30, 250};

class Clock : public testing::Test {
protected:
    void SetUp() override {
        resetLocaleDouble();
        localeScript().localTime = morning;
    }
    void TearDown() override {
        localeState.spanishUi = false;
        std::memcpy(localeState.formattingLocale, u"en-US", sizeof u"en-US");
    }
};

// A half is replaced by its numeric form when its service fails or when its text holds Cyrillic,
// even though the call succeeded. The other half keeps the platform's text, so "7.03.2024 г." with
// "9:05" gives "2024-03-07   9:05".
TEST_F(Clock, FallsBackDateAndTimeEachOnItsOwn) {
    const struct {
        const char* why;
        LocalTime time;
        ScriptedText date;
        ScriptedText clock;
        std::u16string text;
    } cases[] = {
        {"bothFormatted", morning, replyWith(u"3/7/2024"), replyWith(u"9:05 AM"), u"3/7/2024   9:05 AM"},
        {"bothFail", morning, failure(), failure(), u"2024-03-07   09:05"},
        {"midnight", {2024, 1, 1, 1, 0, 0, 0, 0}, failure(), failure(), u"2024-01-01   00:00"},
        {"lastMinute", {2023, 12, 0, 31, 23, 59, 59, 999}, failure(), failure(), u"2023-12-31   23:59"},
        {"threeDigitYear", {999, 1, 0, 2, 7, 3, 0, 0}, failure(), failure(), u"0999-01-02   07:03"},
        {"fiveDigitYear", {30827, 12, 0, 31, 1, 1, 0, 0}, failure(), failure(), u"30827-12-31   01:01"},
        {"cyrillicDate", morning, replyWith(u"7.03.2024 \u0433."), replyWith(u"9:05"), u"2024-03-07   9:05"},
        {"cyrillicTime", morning, replyWith(u"07.03.2024"), replyWith(u"9:05 \u0447."), u"07.03.2024   09:05"},
        {"dateFailsTimeFormatted", morning, failure(), replyWith(u"9:05 AM"), u"2024-03-07   9:05 AM"},
        {"emptyButSuccessful", morning, replyWith(u""), replyWith(u""), u"   "},
        {"unwrittenButSuccessful", morning, [] {
             // The service reports success with a length of 1 but leaves the buffer untouched, so
             // the date half must come out empty instead of showing stray units.
             ScriptedText s;
             s.write = false;
             s.result = 1;
             return s;
         }(), replyWith(u"9:05 AM"), u"   9:05 AM"},
    };
    for (const auto& c : cases) {
        // The reset also clears the recorded calls, so nothing scripted for one row reaches the
        // next.
        resetLocaleDouble();
        localeScript().localTime = c.time;
        localeScript().dateText = c.date;
        localeScript().timeText = c.clock;
        EXPECT_EQ(formatClockText(), c.text) << c.why;
    }
}

// A pattern whose literal text is Cyrillic is swapped before formatting, so
// the time is still formatted.
TEST_F(Clock, ReplacesASuspectTimePattern) {
    // A suspect pattern with a capital H becomes the 24-hour "HH:mm", one without it the 12-hour
    // "h:mm tt". Patterns free of Cyrillic pass unchanged, whatever their order or separator.
    const struct {
        ScriptedText pattern;
        std::u16string used;
    } cases[] = {
        {replyWith(u"H:mm '\u0447.'"), u"HH:mm"},
        {replyWith(u"h:mm '\u0447.' tt"), u"h:mm tt"},
        {replyWith(u"'\u0447\u0430\u0441' hh:mm"), u"h:mm tt"},
        {replyWith(u"HH.mm"), u"HH.mm"},
        {replyWith(u"tt h:mm"), u"tt h:mm"},
        {failure(), u""},
    };
    for (const auto& c : cases) {
        resetLocaleDouble();
        localeScript().localeInfo[localeSShortTime] = c.pattern;
        // The returned text is ignored here; what counts is the pattern that reached the time
        // service.
        formatClockText();
        const std::vector<LocaleCall> times = localeCallsOf(LocaleService::getTimeFormat);
        ASSERT_EQ(times.size(), 1u);
        EXPECT_EQ(times[0].input, c.used);
    }
}

TEST_F(Clock, DateByFormattingLocaleTimeByLanguage) {
    const struct {
        bool spanishUi;
        std::u16string formattingLocale;
        std::u16string timeLocale;
    } cases[] = {{true, u"en-US", u"es-ES"}, {false, u"es-ES", u"en-US"}, {false, u"bg-BG", u"en-US"}};
    for (const auto& c : cases) {
        resetLocaleDouble();
        localeScript().localTime = morning;
        localeState.spanishUi = c.spanishUi;
        std::memcpy(localeState.formattingLocale, c.formattingLocale.c_str(),
                    (c.formattingLocale.size() + 1) * sizeof(char16_t));
        formatClockText();

        ASSERT_EQ(localeCallsOf(LocaleService::getLocalTime).size(), 1u);
        const std::vector<LocaleCall> dates = localeCallsOf(LocaleService::getDateFormat);
        ASSERT_EQ(dates.size(), 1u);
        EXPECT_EQ(dates[0].locale, c.formattingLocale);
        EXPECT_EQ(dates[0].typeOrFlags, dateShortDate);
        EXPECT_FALSE(dates[0].input.has_value());
        EXPECT_EQ(dates[0].bufferSize, 96);
        EXPECT_TRUE(dates[0].bufferNulFilled);
        ASSERT_TRUE(dates[0].time.has_value());
        EXPECT_EQ(std::memcmp(&*dates[0].time, &morning, sizeof morning), 0);

        const std::vector<LocaleCall> patterns = localeCallsOf(LocaleService::getLocaleInfo);
        ASSERT_EQ(patterns.size(), 1u);
        EXPECT_FALSE(patterns[0].locale.has_value());
        EXPECT_EQ(patterns[0].typeOrFlags, localeSShortTime);
        EXPECT_EQ(patterns[0].bufferSize, 90);
        EXPECT_TRUE(patterns[0].bufferNulFilled);

        const std::vector<LocaleCall> times = localeCallsOf(LocaleService::getTimeFormat);
        ASSERT_EQ(times.size(), 1u);
        EXPECT_EQ(times[0].locale, c.timeLocale);
        EXPECT_EQ(times[0].typeOrFlags, 0u);
        EXPECT_EQ(times[0].input, u"h:mm tt");
        EXPECT_EQ(times[0].bufferSize, 96);
        EXPECT_TRUE(times[0].bufferNulFilled);
        ASSERT_TRUE(times[0].time.has_value());
        EXPECT_EQ(std::memcmp(&*times[0].time, &morning, sizeof morning), 0);
    }
}

}  // namespace
