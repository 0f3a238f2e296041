// The locale services outside Windows, with the answers of "en-US": the
// neutral form of the command line and the benchmarks. It keeps nothing and
// allocates nothing, so a benchmark's millions of calls measure only the
// formatting (the tests' scriptable double records every call instead).

#include <ctime>

#include "locale/locale_services.h"

static int textLength(const char16_t* text) {
    int length = 0;
    while (text[length] != u'\0') ++length;
    return length;
}

// Returns the units written with the NUL counted, as the Win32 services do: "en-US" gives 6. A
// null or too small buffer gives 0 and is left untouched.
static int copyText(const char16_t* text, char16_t* out, int outSize) {
    const int length = textLength(text);
    if (out == nullptr || length + 1 > outSize) return 0;
    // Running up to and including length copies the NUL as well.
    for (int i = 0; i <= length; ++i) out[i] = text[i];
    return length + 1;
}

// 0x0409 is the Windows language identifier of en-US, matching the names returned below.
std::uint16_t localeUserDefaultUILanguage() { return 0x0409; }

int localeLcidToLocaleName(std::uint32_t, char16_t* name, int nameSize, std::uint32_t) {
    return copyText(u"en-US", name, nameSize);
}

int localeSetThreadPreferredUILanguages(std::uint32_t, const char16_t*, unsigned long*) { return 1; }

int localeUserDefaultLocaleName(char16_t* name, int nameSize) { return copyText(u"en-US", name, nameSize); }

// The locale argument is ignored; a type other than these three gets 0, the failure result.
int localeGetLocaleInfo(const char16_t*, std::uint32_t type, char16_t* data, int dataSize) {
    switch (type) {
    case localeSDecimal: return copyText(u".", data, dataSize);
    case localeSThousand: return copyText(u",", data, dataSize);
    case localeSShortTime: return copyText(u"h:mm tt", data, dataSize);
    default: return 0;
    }
}

// Groups the integer digits of the plain "-1234.5" form by the format and
// puts the sign directly before the digits, the only negative order asked for.
int localeGetNumberFormat(const char16_t*, std::uint32_t, const char16_t* value, const NumberFormat* format,
                          char16_t* out, int outSize) {
    if (value == nullptr || format == nullptr || out == nullptr) return 0;
    const bool negative = value[0] == u'-';
    const char16_t* digits = negative ? value + 1 : value;
    int integerLength = 0;
    while (digits[integerLength] >= u'0' && digits[integerLength] <= u'9') ++integerLength;
    // Without a point the fraction has no digits, and the loop further down fills every decimal
    // with a zero.
    const char16_t* fraction = digits[integerLength] == u'.' ? digits + integerLength + 1 : u"";
    const int fractionLength = textLength(fraction);
    const int thousandLength = textLength(format->thousandSep);
    const int decimalLength = textLength(format->decimalSep);
    const int grouping = int(format->grouping);
    // A value such as ".5" has no integer digit, so it shows one zero if leadingZero asks for it
    // and none otherwise.
    const int digitsShown = integerLength > 0 ? integerLength : (format->leadingZero ? 1 : 0);
    // Subtracting 1 avoids a separator in front of a full first group: with grouping 3, 3 digits
    // need 2 / 3 = 0 separators, 4 need 1 and 7 need 2.
    const int groups = grouping > 0 && digitsShown > 0 ? (digitsShown - 1) / grouping : 0;
    const int numDigits = int(format->numDigits);
    // The whole size, NUL included, is known before the first write, so a short buffer stays
    // untouched. For -1234.5 with grouping 3, two decimals and one-unit separators it is 1 + 4 + 1
    // + 3 + 1 = 10, the length of "-1,234.50" plus its NUL.
    const int needed = (negative ? 1 : 0) + digitsShown + groups * thousandLength +
                       (numDigits > 0 ? decimalLength + numDigits : 0) + 1;
    if (needed > outSize) return 0;

    int at = 0;
    if (negative) out[at++] = u'-';
    if (integerLength == 0 && digitsShown == 1) out[at++] = u'0';
    for (int i = 0; i < integerLength; ++i) {
        // A separator precedes a digit when the digits left, this one included, fill whole groups:
        // in 1234567 that is at i = 1 (6 left) and i = 4 (3 left). The i > 0 test keeps 123 from
        // starting with one.
        if (i > 0 && grouping > 0 && (integerLength - i) % grouping == 0)
            for (int s = 0; s < thousandLength; ++s) out[at++] = format->thousandSep[s];
        out[at++] = digits[i];
    }
    if (numDigits > 0) {
        for (int s = 0; s < decimalLength; ++s) out[at++] = format->decimalSep[s];
        // A short fraction is padded with zeros and a long one is cut without rounding: with two
        // decimals, .5 gives 50 and .129 gives 12.
        for (int i = 0; i < numDigits; ++i) out[at++] = i < fractionLength ? fraction[i] : u'0';
    }
    out[at++] = u'\0';
    return at;
}

// Collects the digits from the last to the first, then copies them backwards from position at.
// Returns the position after them and writes no NUL. Ten units hold any 32-bit value, and
// minimumDigits must not exceed 10 either.
static int writeNumber(char16_t* out, int at, unsigned value, int minimumDigits) {
    char16_t reversed[10];
    int count = 0;
    // The body runs once even for 0, which gives "0"; with a minimum of 2, a 5 becomes "05".
    do {
        reversed[count++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value != 0 || count < minimumDigits);
    while (count > 0) out[at++] = reversed[--count];
    return at;
}

int localeGetDateFormat(const char16_t*, std::uint32_t, const LocalTime* time, const char16_t*, char16_t* out,
                        int outSize) {
    // Room for the longest form with a four-digit year, "12/31/2025": 10 units and the NUL.
    if (time == nullptr || out == nullptr || outSize < 11) return 0;
    int at = writeNumber(out, 0, time->month, 1);
    out[at++] = u'/';
    at = writeNumber(out, at, time->day, 1);
    out[at++] = u'/';
    at = writeNumber(out, at, time->year, 4);
    out[at++] = u'\0';
    return at;
}

int localeGetTimeFormat(const char16_t*, std::uint32_t, const LocalTime* time, const char16_t*, char16_t* out,
                        int outSize) {
    // Room for the longest form, "12:59 PM": 8 units and the NUL.
    if (time == nullptr || out == nullptr || outSize < 9) return 0;
    // Hours 0 and 12 both show as 12, and 13 shows as 1; the AM or PM below comes from the 24-hour
    // value.
    const unsigned hour12 = time->hour % 12 == 0 ? 12u : unsigned(time->hour % 12);
    int at = writeNumber(out, 0, hour12, 1);
    out[at++] = u':';
    at = writeNumber(out, at, time->minute, 2);
    out[at++] = u' ';
    out[at++] = time->hour < 12 ? u'A' : u'P';
    out[at++] = u'M';
    out[at++] = u'\0';
    return at;
}

void localeGetLocalTime(LocalTime* time) {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    // std::tm counts years from 1900 and months from 0, hence the two additions below; weekdays
    // start at Sunday = 0 in both records. The milliseconds are set to 0.
    localtime_r(&now, &parts);
    *time = LocalTime{std::uint16_t(parts.tm_year + 1900), std::uint16_t(parts.tm_mon + 1),
                      std::uint16_t(parts.tm_wday), std::uint16_t(parts.tm_mday), std::uint16_t(parts.tm_hour),
                      std::uint16_t(parts.tm_min), std::uint16_t(parts.tm_sec), 0};
}
