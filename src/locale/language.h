#pragma once

#include "locale/locale_state.h"
#include "locale/ui_text.h"

// Chooses localeState.spanishUi from the display language and
// localeState.formattingLocale from the regional format; never fails.
void detectLanguage();

// The neutral "en-US" numbers whatever the system's regional format, as the
// command line writes them for scripts.
void useNeutralFormatting();

// A text of the table in the interface language of this moment.
inline const char16_t* inUiLanguage(const UiText& text) { return inLanguage(text, localeState.spanishUi); }
