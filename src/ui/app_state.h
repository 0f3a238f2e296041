#pragma once

#include <string>

#include "locale/locale_services.h"
#include "locale/ui_text.h"

#if defined(_WIN32)
#include <windows.h>

// The two controls of one place.
struct PlaceControls {
    HWND stateList;
    HWND zipEdit;
};
#endif

// The one process-wide state record. The portable part exists on every
// platform, so the comparison and locale logic builds and runs natively.
struct AppState {
    // Language and locale
    bool spanishUi = false;
    char16_t formattingLocale[localeNameCapacity] = u"en-US";

    // Comparison
    std::u16string lastComparisonText;
    bool controlsReady = false;
    int tableYear = 0;   // the year whose catalogue the measure list was last filled from

#if defined(_WIN32)
    // Window and controls
    HINSTANCE appInstance = nullptr;
    HWND mainWindow = nullptr;
    PlaceControls placeControls[2] = {};
    HWND yearList = nullptr;
    HWND measureList = nullptr;
    HWND comparisonList = nullptr;
    HWND statusLabel = nullptr;
    HWND copyButton = nullptr;
    HWND clockLabel = nullptr;

    // Drawing resources
    HFONT bodyFont = nullptr;
    HFONT smallFont = nullptr;
    HFONT labelFont = nullptr;
    HFONT titleFont = nullptr;
    HBRUSH backgroundBrush = nullptr;
    HICON largeIcon = nullptr;
    HICON smallIcon = nullptr;
    HICON headerIcon = nullptr;   // group 1's own image of the header band's size

    // Tray
    UINT taskbarCreatedMessage = 0;
    bool trayIconPresent = false;
#endif
};

// Inline, so that the record has its one definition wherever it is used and
// no library compiles a file of another subsystem's folder for it.
inline AppState appState;

// A text of the table in the interface language of this moment.
inline const char16_t* inUiLanguage(const UiText& text) { return inLanguage(text, appState.spanishUi); }

#if defined(_WIN32)
// Windows' WCHAR and char16_t are both UTF-16 units; the casts only change
// the spelling of the pointer type at the API boundary.
inline const wchar_t* asWide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }
inline wchar_t* asWide(char16_t* text) { return reinterpret_cast<wchar_t*>(text); }
inline const char16_t* asUtf16(const wchar_t* text) { return reinterpret_cast<const char16_t*>(text); }
inline char16_t* asUtf16(wchar_t* text) { return reinterpret_cast<char16_t*>(text); }
#endif
