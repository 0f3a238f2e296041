#pragma once

#include <cstdint>

// The boundary to the platform's locale services. Each function is one
// KERNEL32 call with the same arguments and result; on Windows they forward
// (locale_services_win32.cpp), natively a scriptable test double stands in.
// Texts are UTF-16 (char16_t, the same units as Windows' WCHAR).

inline constexpr std::uint32_t localeSDecimal = 0x0E;       // LOCALE_SDECIMAL
inline constexpr std::uint32_t localeSThousand = 0x0F;      // LOCALE_STHOUSAND
inline constexpr std::uint32_t localeSShortTime = 0x79;     // LOCALE_SSHORTTIME
inline constexpr std::uint32_t dateShortDate = 0x1;         // DATE_SHORTDATE
inline constexpr std::uint32_t muiLanguageName = 0x8;       // MUI_LANGUAGE_NAME
inline constexpr int localeNameCapacity = 85;               // LOCALE_NAME_MAX_LENGTH

// Same members, order and types as SYSTEMTIME.
struct LocalTime {
    std::uint16_t year;
    std::uint16_t month;
    std::uint16_t dayOfWeek;
    std::uint16_t day;
    std::uint16_t hour;
    std::uint16_t minute;
    std::uint16_t second;
    std::uint16_t milliseconds;
};
static_assert(sizeof(LocalTime) == 16);

// Same members, order and types as NUMBERFMTW.
struct NumberFormat {
    unsigned int numDigits;
    unsigned int leadingZero;
    unsigned int grouping;
    char16_t* decimalSep;
    char16_t* thousandSep;
    unsigned int negativeOrder;
};

std::uint16_t localeUserDefaultUILanguage();
int localeLcidToLocaleName(std::uint32_t lcid, char16_t* name, int nameSize, std::uint32_t flags);
int localeSetThreadPreferredUILanguages(std::uint32_t flags, const char16_t* languages, unsigned long* count);
int localeUserDefaultLocaleName(char16_t* name, int nameSize);
// locale null = the user's default locale.
int localeGetLocaleInfo(const char16_t* locale, std::uint32_t type, char16_t* data, int dataSize);
int localeGetNumberFormat(const char16_t* locale, std::uint32_t flags, const char16_t* value,
                          const NumberFormat* format, char16_t* out, int outSize);
int localeGetDateFormat(const char16_t* locale, std::uint32_t flags, const LocalTime* time, const char16_t* pattern,
                        char16_t* out, int outSize);
int localeGetTimeFormat(const char16_t* locale, std::uint32_t flags, const LocalTime* time, const char16_t* pattern,
                        char16_t* out, int outSize);
void localeGetLocalTime(LocalTime* time);
