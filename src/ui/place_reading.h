#pragma once

#include <windows.h>

#include <string>

#include "compare/place_selection.h"

// The two controls of one place.
struct PlaceControls {
    HWND stateList;
    HWND zipEdit;
};

// The window's whole text, without the terminating NUL.
std::u16string readWindowText(HWND window);

// The place that a state list and a ZIP field show now.
PlaceSelection readPlace(const PlaceControls& controls);
