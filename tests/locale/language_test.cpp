#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "locale/language.h"
#include "locale_double.h"
#include "locale/locale_state.h"

namespace {

class Language : public testing::Test {
protected:
    void SetUp() override { resetLocaleDouble(); }
    void TearDown() override {
        localeState.spanishUi = false;
        std::memcpy(localeState.formattingLocale, u"en-US", sizeof u"en-US");
    }
};

TEST_F(Language, SpanishOnlyForEsAndEsDashNames) {
    const struct {
        ScriptedText displayName;
        bool spanish;
    } cases[] = {
        {replyWith(u"es"), true},     {replyWith(u"es-ES"), true},  {replyWith(u"es-MX"), true},
        {replyWith(u"ES-es"), true},  {replyWith(u"eS"), true},     {replyWith(u"es-419"), true},
        {replyWith(u"es-US"), true},  {replyWith(u"eu-ES"), false}, {replyWith(u"ca-ES"), false},
        {replyWith(u"est"), false},   {replyWith(u"en-US"), false}, {replyWith(u"e"), false},
        {replyWith(u""), false},      {failure(), false},
    };
    for (const auto& c : cases) {
        resetLocaleDouble();
        localeScript().lcidName = c.displayName;
        localeState.spanishUi = !c.spanish;
        detectLanguage();
        EXPECT_EQ(localeState.spanishUi, c.spanish) << std::string(c.displayName.text.begin(), c.displayName.text.end());
    }
}

TEST_F(Language, AsksForTheDisplayLanguageNameOfTheUserId) {
    localeScript().uiLanguage = 0x080A;   // es-MX
    detectLanguage();
    const std::vector<LocaleCall> conversions = localeCallsOf(LocaleService::lcidToLocaleName);
    ASSERT_EQ(conversions.size(), 1u);
    EXPECT_EQ(conversions[0].lcid, 0x080Au);
    EXPECT_EQ(conversions[0].typeOrFlags, 0u);
    // Room for 84 units and the NUL.
    EXPECT_EQ(conversions[0].bufferSize, 85);
    EXPECT_TRUE(conversions[0].bufferNulFilled);
    const std::vector<LocaleCall> regional = localeCallsOf(LocaleService::userDefaultLocaleName);
    ASSERT_EQ(regional.size(), 1u);
    EXPECT_EQ(regional[0].bufferSize, 85);
    EXPECT_TRUE(regional[0].bufferNulFilled);
}

TEST_F(Language, PreferredLanguagesListEndsWithTwoNuls) {
    // The lengths are given because a plain literal would end at its first NUL. Spanish counts 5 +
    // 1 + 5 + 2 = 13 units, with English as the second choice; English alone counts 5 + 2 = 7.
    const struct {
        const char16_t* displayName;
        std::u16string list;
    } cases[] = {
        {u"es-MX", std::u16string(u"es-ES\0en-US\0\0", 13)},
        {u"en-GB", std::u16string(u"en-US\0\0", 7)},
    };
    for (const auto& c : cases) {
        resetLocaleDouble();
        localeScript().lcidName = replyWith(c.displayName);
        localeScript().preferredLanguagesResult = 0;   // ignored
        detectLanguage();
        const std::vector<LocaleCall> calls = localeCallsOf(LocaleService::setThreadPreferredUILanguages);
        // A single call is expected even though the scripted result is 0, so a failure is not
        // retried.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].typeOrFlags, muiLanguageName);
        EXPECT_EQ(calls[0].input, c.list);
        EXPECT_EQ(calls[0].countOnEntry, 0ul);
    }
}

// The regional format alone picks the formatting locale, whatever the language.
TEST_F(Language, FormattingLocaleFromTheRegionalFormat) {
    const struct {
        ScriptedText displayName;
        ScriptedText regionalName;
        bool spanish;
        std::u16string locale;
    } cases[] = {
        {replyWith(u"es-MX"), replyWith(u"en-US"), true, u"en-US"},
        {replyWith(u"en-GB"), replyWith(u"es-ES"), false, u"es-ES"},
        {replyWith(u"en-US"), replyWith(u"de-DE"), false, u"de-DE"},
        {replyWith(u"es-ES"), failure(), true, u"en-US"},
        {replyWith(u"es-ES"), replyWith(u""), true, u"en-US"},
        {failure(), replyWith(u"bg-BG"), false, u"bg-BG"},
        // The longest name the platform gives still fits with its NUL.
        {replyWith(u"en-US"), replyWith(std::u16string(84, u'x')), false, std::u16string(84, u'x')},
    };
    for (const auto& c : cases) {
        resetLocaleDouble();
        std::memcpy(localeState.formattingLocale, u"zz-ZZ-previous", sizeof u"zz-ZZ-previous");
        localeScript().lcidName = c.displayName;
        localeScript().userLocaleName = c.regionalName;
        detectLanguage();
        EXPECT_EQ(localeState.spanishUi, c.spanish);
        EXPECT_EQ(std::u16string(localeState.formattingLocale), c.locale);
    }
}

}  // namespace
