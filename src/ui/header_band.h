#pragma once

#include <windows.h>

// The application icon in the band is drawn at this size, from the image of
// the icon group made for it.
inline constexpr int headerIconSize = 40;

// Draws the title band and the two separator rules into a paint DC. The
// subtitle follows the year the measure list was last filled for.
void paintHeaderBand(HDC dc);

// Has the band painted again, as when its subtitle changes with the year.
void repaintHeaderBand(HWND window);
