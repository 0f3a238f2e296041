/*
 * Stands in for the platform's locale services with scripted replies and a log of calls. Each
 * service first records its arguments and the state of its output buffer, then answers from the
 * script, so a test can check both what was asked and what was made of the reply. Script and log
 * are shared by the whole test program, which is why tests call resetLocaleDouble() before
 * scripting. Numbers are the exception: without a scripted text they are really grouped from the
 * format passed in.
 */
#include "locale_double.h"

// The starting script answers like an English locale; a locale information type outside these
// three fails until a test adds it.
static LocaleScript defaultScript() {
    LocaleScript fresh;
    fresh.localeInfo[localeSDecimal] = replyWith(u".");
    fresh.localeInfo[localeSThousand] = replyWith(u",");
    fresh.localeInfo[localeSShortTime] = replyWith(u"h:mm tt");
    return fresh;
}

static LocaleScript script = defaultScript();
static std::vector<LocaleCall> calls;

void resetLocaleDouble() {
    script = defaultScript();
    calls.clear();
}

LocaleScript& localeScript() { return script; }
const std::vector<LocaleCall>& localeCalls() { return calls; }

// Returns copies in call order, so the result stays valid after a reset or further calls.
std::vector<LocaleCall> localeCallsOf(LocaleService service) {
    std::vector<LocaleCall> matching;
    for (const LocaleCall& call : calls)
        if (call.service == service) matching.push_back(call);
    return matching;
}

static bool nulFilled(const char16_t* buffer, int size) {
    for (int i = 0; i < size; ++i)
        if (buffer[i] != u'\0') return false;
    return true;
}

static std::optional<std::u16string> optionalText(const char16_t* text) {
    if (text == nullptr) return std::nullopt;
    return std::u16string(text);
}

// Must run before the answer is written, or the buffer check would see the reply instead of what
// the caller passed in. The returned reference is for filling in the remaining fields at once: the
// next recorded call may move the vector's elements.
static LocaleCall& record(LocaleService service, const char16_t* buffer, int size) {
    LocaleCall call{};
    call.service = service;
    call.bufferSize = size;
    call.bufferNulFilled = buffer != nullptr && nulFilled(buffer, size);
    calls.push_back(call);
    return calls.back();
}

// Like the platform: a text that does not fit with its NUL fails with 0.
static int answer(const ScriptedText& scripted, char16_t* buffer, int size) {
    // The count includes the NUL, as the platform's does: 84 units need 85, which just fits a
    // buffer of 85, while one unit more fails.
    const int needed = static_cast<int>(scripted.text.size()) + 1;
    // With write off the buffer stays as the caller left it, yet a result is still returned; a
    // scripted result overrides the computed one in every branch.
    if (scripted.write) {
        if (needed > size) return scripted.result.value_or(0);
        scripted.text.copy(buffer, scripted.text.size());
        // copy() adds no terminator of its own.
        buffer[scripted.text.size()] = u'\0';
    }
    return scripted.result.value_or(needed);
}

// Groups the integer digits by the format's separators and group size and
// puts "-" before the digits, which is what NegativeOrder 1 asks for.
static std::u16string groupedNumber(const std::u16string& plain, const NumberFormat& format) {
    // For "-1234567.89" with groups of three and two decimals, the sign is taken off, the integer
    // part "1234567" gets separators where 6 and 3 digits remain, and the parts join as
    // "-1,234,567.89".
    std::u16string digits = plain;
    const bool negative = !digits.empty() && digits[0] == u'-';
    if (negative) digits.erase(0, 1);
    const std::size_t point = digits.find(u'.');
    // Without a point the position is npos, and substr then takes all the digits.
    std::u16string integer = digits.substr(0, point);
    std::u16string fraction = point == std::u16string::npos ? u"" : digits.substr(point + 1);
    // Pads or cuts but does not round: "5" becomes "50" and "891" becomes "89", so the caller has
    // to round beforehand.
    fraction.resize(format.numDigits, u'0');
    if (integer.empty() && format.leadingZero) integer.push_back(u'0');
    std::u16string grouped;
    for (std::size_t i = 0; i < integer.size(); ++i) {
        // The test for i keeps a separator from leading the number, and the test for grouping
        // comes before the remainder so that 0 is not divided by.
        if (i > 0 && format.grouping > 0 && (integer.size() - i) % format.grouping == 0)
            grouped += format.thousandSep;
        grouped += integer[i];
    }
    std::u16string text = negative ? u"-" + grouped : grouped;
    // With no decimals the separator is left out too.
    if (format.numDigits > 0) text += format.decimalSep + fraction;
    return text;
}

std::uint16_t localeUserDefaultUILanguage() {
    record(LocaleService::userDefaultUILanguage, nullptr, 0);
    return script.uiLanguage;
}

int localeLcidToLocaleName(std::uint32_t lcid, char16_t* name, int nameSize, std::uint32_t flags) {
    LocaleCall& call = record(LocaleService::lcidToLocaleName, name, nameSize);
    call.lcid = lcid;
    call.typeOrFlags = flags;
    return answer(script.lcidName, name, nameSize);
}

int localeSetThreadPreferredUILanguages(std::uint32_t flags, const char16_t* languages, unsigned long* count) {
    LocaleCall& call = record(LocaleService::setThreadPreferredUILanguages, nullptr, 0);
    call.typeOrFlags = flags;
    if (languages != nullptr) {
        // The list ends at the first empty name.
        std::size_t length = 0;
        while (languages[length] != u'\0' || languages[length + 1] != u'\0') ++length;
        // The loop stops at the first of two adjacent NULs, and adding 2 keeps both in the record.
        // For "es-ES", "en-US" it stops at 11, so 13 units are stored.
        call.input = std::u16string(languages, length + 2);
    }
    // The count is only read; the caller's variable keeps its value.
    if (count != nullptr) call.countOnEntry = *count;
    return script.preferredLanguagesResult;
}

int localeUserDefaultLocaleName(char16_t* name, int nameSize) {
    record(LocaleService::userDefaultLocaleName, name, nameSize);
    return answer(script.userLocaleName, name, nameSize);
}

int localeGetLocaleInfo(const char16_t* locale, std::uint32_t type, char16_t* data, int dataSize) {
    LocaleCall& call = record(LocaleService::getLocaleInfo, data, dataSize);
    // A null name is recorded as no value, so a test can tell it from an empty one.
    call.locale = optionalText(locale);
    call.typeOrFlags = type;
    // The lookup goes by type alone, so the same reply serves every locale name.
    const auto scripted = script.localeInfo.find(type);
    if (scripted == script.localeInfo.end()) return 0;
    return answer(scripted->second, data, dataSize);
}

int localeGetNumberFormat(const char16_t* locale, std::uint32_t flags, const char16_t* value,
                          const NumberFormat* format, char16_t* out, int outSize) {
    LocaleCall& call = record(LocaleService::getNumberFormat, out, outSize);
    call.locale = optionalText(locale);
    call.typeOrFlags = flags;
    call.input = optionalText(value);
    if (format != nullptr) {
        call.numberFormat = *format;
        call.decimalSep = format->decimalSep != nullptr ? format->decimalSep : u"";
        call.thousandSep = format->thousandSep != nullptr ? format->thousandSep : u"";
    }
    // A scripted text takes precedence over the grouping and is given even when value or format is
    // null.
    if (script.numberText) return answer(*script.numberText, out, outSize);
    if (value == nullptr || format == nullptr) return 0;
    return answer(replyWith(groupedNumber(value, *format)), out, outSize);
}

// Date and time differ only in the service recorded and the reply chosen. The arguments are logged
// but do not shape the answer, so the scripted text comes back whatever the pattern says.
static int formatDateOrTime(LocaleService service, const ScriptedText& reply, const char16_t* locale,
                            std::uint32_t flags, const LocalTime* time, const char16_t* pattern, char16_t* out,
                            int outSize) {
    LocaleCall& call = record(service, out, outSize);
    call.locale = optionalText(locale);
    call.typeOrFlags = flags;
    call.input = optionalText(pattern);
    if (time != nullptr) call.time = *time;
    return answer(reply, out, outSize);
}

int localeGetDateFormat(const char16_t* locale, std::uint32_t flags, const LocalTime* time, const char16_t* pattern,
                        char16_t* out, int outSize) {
    return formatDateOrTime(LocaleService::getDateFormat, script.dateText, locale, flags, time, pattern, out, outSize);
}

int localeGetTimeFormat(const char16_t* locale, std::uint32_t flags, const LocalTime* time, const char16_t* pattern,
                        char16_t* out, int outSize) {
    return formatDateOrTime(LocaleService::getTimeFormat, script.timeText, locale, flags, time, pattern, out, outSize);
}

void localeGetLocalTime(LocalTime* time) {
    // The scripted time does not advance, so repeated readings agree until a test changes it.
    record(LocaleService::getLocalTime, nullptr, 0);
    *time = script.localTime;
}
