#include "locale/clock_text.h"

#include <cstdio>

#include "locale/locale_services.h"
#include "locale/locale_text.h"
#include "locale/ui_text.h"
#include "locale/locale_state.h"

static constexpr int dateCapacity = 96;
static constexpr int timeCapacity = 96;
static constexpr int patternCapacity = 90;

static constexpr char16_t dayTimePattern[] = u"HH:mm";
static constexpr char16_t twelveHourPattern[] = u"h:mm tt";
static constexpr char16_t spanishTimeLocale[] = u"es-ES";
static constexpr char16_t englishTimeLocale[] = u"en-US";

// printf of integers ignores the C locale, so these stay the fixed numeric forms.
static std::u16string widened(const char* text, int length) {
    // A negative length is snprintf's error result and gives an empty string.
    return std::u16string(text, text + (length > 0 ? length : 0));
}

static std::u16string numericDate(const LocalTime& time) {
    char text[dateCapacity] = {};
    // Zero-padded, so 7 March 2024 becomes 2024-03-07.
    const int length = std::snprintf(text, sizeof text, "%04u-%02u-%02u", time.year, time.month, time.day);
    return widened(text, length);
}

static std::u16string numericTime(const LocalTime& time) {
    char text[timeCapacity] = {};
    return widened(text, std::snprintf(text, sizeof text, "%02u:%02u", time.hour, time.minute));
}

static std::u16string shortDate(const LocalTime& time) {
    char16_t date[dateCapacity] = {};
    const int result =
        localeGetDateFormat(localeState.formattingLocale, dateShortDate, &time, nullptr, date, dateCapacity);
    return shownServiceText(result, date, dateCapacity).value_or(numericDate(time));
}

// The user's own pattern, unless its literal text would come out suspect: then
// the plain pattern of the same clock (24-hour when it has an "H").
static std::u16string shortTimePattern() {
    char16_t pattern[patternCapacity] = {};
    // The result is not checked; what bufferText finds in the zeroed buffer is what counts.
    localeGetLocaleInfo(nullptr, localeSShortTime, pattern, patternCapacity);
    const std::u16string_view text = bufferText(pattern, patternCapacity);
    if (!holdsSuspectUnit(text)) return std::u16string(text);
    return text.find(u'H') != std::u16string_view::npos ? dayTimePattern : twelveHourPattern;
}

static std::u16string shortTime(const LocalTime& time) {
    const std::u16string pattern = shortTimePattern();
    const char16_t* locale = localeState.spanishUi ? spanishTimeLocale : englishTimeLocale;
    char16_t text[timeCapacity] = {};
    const int result = localeGetTimeFormat(locale, 0, &time, pattern.c_str(), text, timeCapacity);
    return shownServiceText(result, text, timeCapacity).value_or(numericTime(time));
}

std::u16string formatClockText() {
    LocalTime now{};
    // Read once for both halves, so that a date from before midnight cannot be paired with a time
    // from after it.
    localeGetLocalTime(&now);
    return shortDate(now) + texts::clockSeparator + shortTime(now);
}
