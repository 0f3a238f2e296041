#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "compare/number_format.h"
#include "locale/clock_text.h"
#include "locale/language.h"
#include "locale/locale_services.h"
#include "locale/locale_text.h"
#include "locale/locale_state.h"

// What the platform's own locale data gives varies between Windows versions
// and Wine; these tests hold the formatting to what it promises whatever that
// data is: the locale's separators, groups of three, and the plain forms
// where the platform's text cannot be shown.

namespace {

void useFormattingLocale(const std::u16string& name) {
    std::memcpy(localeState.formattingLocale, name.c_str(), (name.size() + 1) * sizeof(char16_t));
}

// The buffer starts zeroed, so a failed query leaves no indeterminate units to read.
std::u16string localeText(const char16_t* locale, std::uint32_t type) {
    char16_t text[16] = {};
    localeGetLocaleInfo(locale, type, text, 16);
    return std::u16string(bufferText(text, 16));
}

class RealLocaleServices : public testing::TestWithParam<std::u16string> {
protected:
    void TearDown() override {
        localeState.spanishUi = false;
        useFormattingLocale(u"en-US");
    }
};

// The expected text is assembled from the locale's own separators: with "," and "." the first row
// reads 1,234,567.89, rounded from .891.
TEST_P(RealLocaleServices, NumbersTakeTheLocaleSeparatorsInGroupsOfThree) {
    const std::u16string& locale = GetParam();
    useFormattingLocale(locale);
    const std::u16string point = localeText(locale.c_str(), localeSDecimal);
    const std::u16string group = localeText(locale.c_str(), localeSThousand);
    ASSERT_FALSE(point.empty());

    const struct {
        double value;
        int decimals;
        std::u16string grouped;
        std::u16string plain;
    } cases[] = {
        {1234567.891, 2, u"1" + group + u"234" + group + u"567" + point + u"89", u"1234567.89"},
        {-1234, 0, u"-1" + group + u"234", u"-1234"},
        {0.5, 2, u"0" + point + u"50", u"0.50"},
        {25000, 0, u"25" + group + u"000", u"25000"},
    };
    // One suspect separator is enough to give up the locale's form altogether: the plain text has
    // neither groups nor the locale's decimal separator, so no mixed form is accepted.
    const bool suspect = holdsSuspectUnit(point) || holdsSuspectUnit(group);
    for (const auto& c : cases) EXPECT_EQ(formatNumber(c.value, c.decimals), suspect ? c.plain : c.grouped);
}

TEST_P(RealLocaleServices, ClockShowsTheShortDateOrTheNumericOne) {
    const std::u16string& locale = GetParam();
    useFormattingLocale(locale);
    LocalTime now{};
    localeGetLocalTime(&now);
    char16_t date[96] = {};
    // A return of 0 means failure, in which case the numeric date is expected whatever the buffer
    // holds.
    const bool formatted = localeGetDateFormat(locale.c_str(), dateShortDate, &now, nullptr, date, 96) != 0;
    const std::u16string shortDate(bufferText(date, 96));
    // Ten characters such as 2024-03-07 and the NUL fit with room to spare.
    char numeric[16];
    std::snprintf(numeric, sizeof numeric, "%04u-%02u-%02u", now.year, now.month, now.day);
    const std::u16string numericDate(numeric, numeric + std::strlen(numeric));

    const std::u16string clock = formatClockText();
    EXPECT_FALSE(holdsSuspectUnit(clock));
    // The first run of three spaces ends the date; the assertion stops the test before a missing
    // separator is used as an index.
    const std::size_t separator = clock.find(u"   ");
    ASSERT_NE(separator, std::u16string::npos);
    EXPECT_EQ(clock.substr(0, separator), formatted && !holdsSuspectUnit(shortDate) ? shortDate : numericDate);
    EXPECT_FALSE(clock.substr(separator + 3).empty());
}

INSTANTIATE_TEST_SUITE_P(Locales, RealLocaleServices,
                         testing::Values(u"en-US", u"es-ES", u"de-DE", u"bg-BG"),
                         [](const testing::TestParamInfo<std::u16string>& caseInfo) {
                             // Test names may hold only letters, digits and underscores, so the
                             // dash is dropped and "en-US" becomes enUS.
                             std::string name;
                             for (char16_t unit : caseInfo.param)
                                 if (unit != u'-') name += static_cast<char>(unit);
                             return name;
                         });

// The text must hold the separator, since the part starts three units after its first occurrence.
std::u16string clockTimePart(const std::u16string& clock) { return clock.substr(clock.find(u"   ") + 3); }

// The time follows the user's own short-time pattern, or its plain
// replacement when the pattern carries Cyrillic text, with the designators of
// the interface language.
TEST(RealLocaleServicesFixed, ClockTimeUsesTheUserPatternOrItsReplacement) {
    char16_t userPattern[90] = {};
    localeGetLocaleInfo(nullptr, localeSShortTime, userPattern, 90);
    std::u16string pattern(bufferText(userPattern, 90));
    if (holdsSuspectUnit(pattern)) pattern = pattern.find(u'H') != std::u16string::npos ? u"HH:mm" : u"h:mm tt";

    for (bool spanish : {false, true}) {
        localeState.spanishUi = spanish;
        // The clock reads the time itself; repeat until no minute turned over.
        for (int attempt = 0; attempt < 3; ++attempt) {
            LocalTime before{};
            localeGetLocalTime(&before);
            const std::u16string clock = formatClockText();
            LocalTime after{};
            localeGetLocalTime(&after);
            if (before.minute != after.minute) continue;

            char16_t time[96] = {};
            const int written =
                localeGetTimeFormat(spanish ? u"es-ES" : u"en-US", 0, &before, pattern.c_str(), time, 96);
            std::u16string expected(bufferText(time, 96));
            if (written == 0 || holdsSuspectUnit(expected)) {
                char numeric[8];
                std::snprintf(numeric, sizeof numeric, "%02u:%02u", before.hour, before.minute);
                expected.assign(numeric, numeric + std::strlen(numeric));
            }
            EXPECT_EQ(clockTimePart(clock), expected) << (spanish ? "es-ES" : "en-US");
            break;
        }
    }
    localeState.spanishUi = false;
}

TEST(RealLocaleServicesFixed, EnglishNumbersAndOtherSeparators) {
    // These tests have no fixture to clean up after them, so each sets the locale it needs and
    // puts en-US back itself.
    useFormattingLocale(u"en-US");
    const std::u16string english = formatNumber(1234567.891, 2);
    EXPECT_EQ(english, u"1,234,567.89");
    useFormattingLocale(u"de-DE");
    const std::u16string german = formatNumber(1234567.891, 2);
    useFormattingLocale(u"en-US");
    // Only a difference is required, because the exact German separators come from platform data.
    EXPECT_NE(german, english);
}

// A name the platform does not know fails the number service: the plain text.
TEST(RealLocaleServicesFixed, UnknownLocaleGivesThePlainText) {
    useFormattingLocale(u"qq-unknown-name");
    const std::u16string text = formatNumber(-1234567.891, 2);
    useFormattingLocale(u"en-US");
    // The plain text still carries the sign and the rounding to two decimals, but no group
    // separators.
    EXPECT_EQ(text, u"-1234567.89");
}

TEST(RealLocaleServicesFixed, LanguageFollowsTheUserSettings) {
    detectLanguage();
    char16_t regional[localeNameCapacity] = {};
    localeUserDefaultLocaleName(regional, localeNameCapacity);
    const std::u16string expected = regional[0] != u'\0' ? std::u16string(regional) : u"en-US";
    EXPECT_EQ(std::u16string(localeState.formattingLocale), expected);

    char16_t display[localeNameCapacity] = {};
    localeLcidToLocaleName(localeUserDefaultUILanguage(), display, localeNameCapacity, 0);
    const std::u16string name = display;
    const bool spanish = name.size() >= 2 && (name[0] | 0x20) == u'e' && (name[1] | 0x20) == u's' &&
                         (name.size() == 2 || name[2] == u'-');
    EXPECT_EQ(localeState.spanishUi, spanish);
    localeState.spanishUi = false;
    useFormattingLocale(u"en-US");
}

}  // namespace
