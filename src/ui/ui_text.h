#pragma once

#include "ui/app_state.h"

// A text the window shows, in both interface languages.
struct UiText {
    const wchar_t* english;
    const wchar_t* spanish;
};

// Picked at the moment the text is set or painted, so a settings change that
// switches the language takes effect at the next use.
inline const wchar_t* inUiLanguage(const UiText& text) { return appState.spanishUi ? text.spanish : text.english; }
