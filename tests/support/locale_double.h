#pragma once

// A scriptable stand-in for the platform's locale services: each service
// answers from its script and records the arguments it was called with.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "locale/locale_services.h"

// What one service call does with its buffer.
struct ScriptedText {
    std::u16string text;
    bool write = true;              // false: the buffer is left as it came
    std::optional<int> result;      // default: units written with the NUL
};

inline ScriptedText replyWith(std::u16string text) {
    ScriptedText scripted;
    scripted.text = std::move(text);
    return scripted;
}

// A failure (result 0) that leaves the buffer unwritten.
inline ScriptedText failure() {
    ScriptedText scripted;
    scripted.write = false;
    scripted.result = 0;
    return scripted;
}

enum class LocaleService {
    userDefaultUILanguage,
    lcidToLocaleName,
    setThreadPreferredUILanguages,
    userDefaultLocaleName,
    getLocaleInfo,
    getNumberFormat,
    getDateFormat,
    getTimeFormat,
    getLocalTime,
};

struct LocaleCall {
    LocaleService service;
    std::optional<std::u16string> locale;    // nullopt: a null locale name
    std::uint32_t typeOrFlags = 0;           // LCTYPE for getLocaleInfo, flags otherwise
    std::uint32_t lcid = 0;
    int bufferSize = 0;
    bool bufferNulFilled = false;            // every unit of the buffer was NUL on entry
    std::optional<std::u16string> input;     // number text, pattern, or the whole language list with its NULs
    std::optional<NumberFormat> numberFormat;
    std::u16string decimalSep;               // copies of what numberFormat pointed at
    std::u16string thousandSep;
    std::optional<LocalTime> time;
    std::optional<unsigned long> countOnEntry;
};

struct LocaleScript {
    std::uint16_t uiLanguage = 0x0409;
    ScriptedText lcidName = replyWith(u"en-US");
    int preferredLanguagesResult = 1;
    ScriptedText userLocaleName = replyWith(u"en-US");
    std::map<std::uint32_t, ScriptedText> localeInfo;   // by LCTYPE
    // Unset: group the input by the NumberFormat it is given, like the
    // platform does; set: answer with this text instead.
    std::optional<ScriptedText> numberText;
    ScriptedText dateText = replyWith(u"3/7/2024");
    ScriptedText timeText = replyWith(u"9:05 AM");
    LocalTime localTime{2024, 3, 4, 7, 9, 5, 30, 0};
};

// en-US answers everywhere; clears the recorded calls.
void resetLocaleDouble();
LocaleScript& localeScript();
const std::vector<LocaleCall>& localeCalls();
std::vector<LocaleCall> localeCallsOf(LocaleService service);
