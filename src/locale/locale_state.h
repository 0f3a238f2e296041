#pragma once

#include "locale/locale_services.h"

// The interface language and the regional format of the moment: the window
// reads them from the system, the table tool sets its own, and every text
// and number of either is written in them.
struct LocaleState {
    bool spanishUi = false;
    char16_t formattingLocale[localeNameCapacity] = u"en-US";
};

// Inline, so that the record has its one definition wherever it is used.
inline LocaleState localeState;
