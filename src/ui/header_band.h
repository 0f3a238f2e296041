#pragma once

#include <windows.h>

// Draws the title band and the two separator rules into a paint DC. The
// subtitle follows the year the measure list was last filled for.
void paintHeaderBand(HDC dc);

// Has the band painted again, as when its subtitle changes with the year.
void repaintHeaderBand(HWND window);
