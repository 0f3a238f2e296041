#pragma once

#include <string>

#include "compare/place_selection.h"
#include "ui/app_state.h"

// The window's whole text, without the terminating NUL.
std::u16string readWindowText(HWND window);

// The place that a state list and a ZIP field show now.
PlaceSelection readPlace(const PlaceControls& controls);
