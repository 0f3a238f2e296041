#pragma once

#include <array>
#include <string>

#include "compare/comparison_builder.h"
#include "compare/number_format.h"

#if defined(_WIN32)
#include <windows.h>

#include "ui/place_reading.h"
#endif

// The one process-wide state record of the window. The portable part exists
// on every platform, so the comparison logic builds and runs natively; the
// language and the regional format are the locale's own (localeState).
struct AppState {
    // Comparison
    std::u16string lastComparisonText;
    // What Copy's "HTML Format" block is made of, beside the text, when Copy
    // is pressed rather than on every refresh: the numbers behind the band
    // rows' cells and their form.
    std::array<ComparisonValues, bandCount> lastComparisonValues = {};
    CellForm lastCellForm = {false, 0};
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
