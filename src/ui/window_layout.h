#pragma once

#include <windows.h>

// The fixed 96-DPI layout: every position is a pixel of this client area.
inline constexpr int clientWidth = 786;
inline constexpr int clientHeight = 544;

// The column that the controls, the band's icon and the separator rules line
// up on at the left, and the right edge (exclusive) that they end on.
inline constexpr int contentLeft = 24;
inline constexpr int contentRight = 757;

inline constexpr COLORREF backgroundColour = RGB(0xF9, 0xF8, 0xEF);
inline constexpr COLORREF textColour = RGB(0x15, 0x4A, 0x4C);
static_assert(backgroundColour == 15726841 && textColour == 4999701);

inline constexpr wchar_t mainWindowClassName[] = L"Fernwhistle.Comparison";

// Child control ids.
enum ControlId : int {
    placeACaptionId = 20,
    placeBCaptionId = 21,
    zipACaptionId = 22,
    zipBCaptionId = 23,
    taxYearCaptionId = 24,
    measureCaptionId = 25,
    stateListAId = 101,
    zipEditAId = 102,
    stateListBId = 103,
    zipEditBId = 104,
    yearListId = 105,
    measureListId = 106,
    comparisonListId = 107,
    statusLabelId = 108,
    copyButtonId = 109,
    hideButtonId = 110,
    exitButtonId = 111,
    clockLabelId = 112,
};

inline constexpr UINT_PTR clockTimerId = 1;
inline constexpr UINT clockTimerPeriodMs = 15000;
