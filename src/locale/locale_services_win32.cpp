/*
 * Forwards the locale boundary to KERNEL32 and hands its results back unchanged, so 0 still means
 * failure to the callers. Texts cross through asWide and the two records through pointer casts,
 * with nothing copied or converted. That works only while constants, sizes and offsets agree with
 * the Windows SDK, so the compile-time checks stand ahead of the functions.
 */
#include <cstddef>

#include "locale/locale_services.h"
#include "locale/wide_text.h"

// The constants are passed on untranslated; a differing value would silently ask Windows for
// something else, so it stops the build here.
static_assert(localeSDecimal == LOCALE_SDECIMAL);
static_assert(localeSThousand == LOCALE_STHOUSAND);
static_assert(localeSShortTime == LOCALE_SSHORTTIME);
static_assert(dateShortDate == DATE_SHORTDATE);
static_assert(muiLanguageName == MUI_LANGUAGE_NAME);
// This length counts the NUL, so a buffer of localeNameCapacity units holds any locale name.
static_assert(localeNameCapacity == LOCALE_NAME_MAX_LENGTH);

// The boundary's records are handed to KERNEL32 as its own, so they must match
// member for member.
static_assert(sizeof(LocalTime) == sizeof(SYSTEMTIME));
// The size alone would not reveal two swapped 16-bit members, so every offset is compared too.
static_assert(offsetof(LocalTime, year) == offsetof(SYSTEMTIME, wYear));
static_assert(offsetof(LocalTime, month) == offsetof(SYSTEMTIME, wMonth));
static_assert(offsetof(LocalTime, dayOfWeek) == offsetof(SYSTEMTIME, wDayOfWeek));
static_assert(offsetof(LocalTime, day) == offsetof(SYSTEMTIME, wDay));
static_assert(offsetof(LocalTime, hour) == offsetof(SYSTEMTIME, wHour));
static_assert(offsetof(LocalTime, minute) == offsetof(SYSTEMTIME, wMinute));
static_assert(offsetof(LocalTime, second) == offsetof(SYSTEMTIME, wSecond));
static_assert(offsetof(LocalTime, milliseconds) == offsetof(SYSTEMTIME, wMilliseconds));

// Pointer size and padding differ between 32-bit and 64-bit builds; these checks tie the record to
// the SDK's layout in either.
static_assert(sizeof(NumberFormat) == sizeof(NUMBERFMTW));
static_assert(offsetof(NumberFormat, numDigits) == offsetof(NUMBERFMTW, NumDigits));
static_assert(offsetof(NumberFormat, leadingZero) == offsetof(NUMBERFMTW, LeadingZero));
static_assert(offsetof(NumberFormat, grouping) == offsetof(NUMBERFMTW, Grouping));
static_assert(offsetof(NumberFormat, decimalSep) == offsetof(NUMBERFMTW, lpDecimalSep));
static_assert(offsetof(NumberFormat, thousandSep) == offsetof(NUMBERFMTW, lpThousandSep));
static_assert(offsetof(NumberFormat, negativeOrder) == offsetof(NUMBERFMTW, NegativeOrder));

// localeSetThreadPreferredUILanguages passes its count pointer straight on as a pointer to ULONG.
static_assert(sizeof(unsigned long) == sizeof(ULONG));

// The result points at the caller's own record, so it is valid only as long as that is.
static const SYSTEMTIME* asSystemTime(const LocalTime* time) { return reinterpret_cast<const SYSTEMTIME*>(time); }

std::uint16_t localeUserDefaultUILanguage() { return GetUserDefaultUILanguage(); }

// A 16-bit language identifier widened to lcid is a valid locale identifier with the default sort
// order: 0x0409 becomes 0x00000409.
int localeLcidToLocaleName(std::uint32_t lcid, char16_t* name, int nameSize, std::uint32_t flags) {
    return LCIDToLocaleName(lcid, asWide(name), nameSize, flags);
}

int localeSetThreadPreferredUILanguages(std::uint32_t flags, const char16_t* languages, unsigned long* count) {
    return SetThreadPreferredUILanguages(flags, asWide(languages), count);
}

int localeUserDefaultLocaleName(char16_t* name, int nameSize) {
    return GetUserDefaultLocaleName(asWide(name), nameSize);
}

int localeGetLocaleInfo(const char16_t* locale, std::uint32_t type, char16_t* data, int dataSize) {
    return GetLocaleInfoEx(locale != nullptr ? asWide(locale) : nullptr, type, asWide(data), dataSize);
}

// When format is given, GetNumberFormatEx requires flags to be 0, since the record already settles
// the form.
int localeGetNumberFormat(const char16_t* locale, std::uint32_t flags, const char16_t* value,
                          const NumberFormat* format, char16_t* out, int outSize) {
    return GetNumberFormatEx(asWide(locale), flags, asWide(value), reinterpret_cast<const NUMBERFMTW*>(format),
                             asWide(out), outSize);
}

int localeGetDateFormat(const char16_t* locale, std::uint32_t flags, const LocalTime* time, const char16_t* pattern,
                        char16_t* out, int outSize) {
    // The last argument, the calendar, is reserved and has to be null.
    return GetDateFormatEx(asWide(locale), flags, asSystemTime(time), pattern != nullptr ? asWide(pattern) : nullptr,
                           asWide(out), outSize, nullptr);
}

int localeGetTimeFormat(const char16_t* locale, std::uint32_t flags, const LocalTime* time, const char16_t* pattern,
                        char16_t* out, int outSize) {
    return GetTimeFormatEx(asWide(locale), flags, asSystemTime(time), pattern != nullptr ? asWide(pattern) : nullptr,
                           asWide(out), outSize);
}

// Here Windows writes through the cast, filling the caller's LocalTime in place.
void localeGetLocalTime(LocalTime* time) { GetLocalTime(reinterpret_cast<SYSTEMTIME*>(time)); }
