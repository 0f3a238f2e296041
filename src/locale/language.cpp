#include "locale/language.h"

#include <cstring>
#include <string>

#include "locale/locale_services.h"

static constexpr char16_t fallbackLocale[] = u"en-US";
// Lists of names, each ended by a NUL, the list by a second one.
static constexpr char16_t spanishPreferredLanguages[] = u"es-ES\0en-US\0";
static constexpr char16_t englishPreferredLanguages[] = u"en-US\0";

static void useFormattingLocale(const char16_t* name) {
    std::memcpy(localeState.formattingLocale, name, (std::char_traits<char16_t>::length(name) + 1) * sizeof(char16_t));
}

static char16_t asciiLower(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? char16_t(unit + 32) : unit; }

// "es" itself or any "es-" name: es-ES, es-MX, es-419. Not eu-ES or est.
static bool namesSpanish(const char16_t* name) {
    // The short circuit returns for an empty or one-letter name before name[2] is read.
    if (asciiLower(name[0]) != u'e' || asciiLower(name[1]) != u's') return false;
    return name[2] == u'\0' || name[2] == u'-';
}

void detectLanguage() {
    char16_t displayLanguage[localeNameCapacity] = {};
    localeLcidToLocaleName(localeUserDefaultUILanguage(), displayLanguage, localeNameCapacity, 0);
    displayLanguage[localeNameCapacity - 1] = u'\0';
    localeState.spanishUi = namesSpanish(displayLanguage);

    unsigned long languageCount = 0;
    localeSetThreadPreferredUILanguages(
        muiLanguageName, localeState.spanishUi ? spanishPreferredLanguages : englishPreferredLanguages, &languageCount);

    char16_t regionalFormat[localeNameCapacity] = {};
    localeUserDefaultLocaleName(regionalFormat, localeNameCapacity);
    regionalFormat[localeNameCapacity - 1] = u'\0';
    useFormattingLocale(regionalFormat[0] == u'\0' ? fallbackLocale : regionalFormat);
}

void useNeutralFormatting() { useFormattingLocale(fallbackLocale); }
