#pragma once

#include <windows.h>

// Draws the title band and the two separator rules into a paint DC.
void paintHeaderBand(HDC dc);
