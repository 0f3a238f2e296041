#pragma once

#include <string>

#include "compare/place_selection.h"

// A place as an argument: a state ("CA", in either case), or a state and a
// ZIP code after ":" or a space ("CA:90210", "CA 90210"), spaces around
// either part ignored. The ZIP goes through the window's own validation; a
// text it refuses is a usage error here, named with the reason. Returns the
// problem, or empty with place valid.
std::string readPlace(const std::string& text, PlaceSelection& place);

// A state abbreviation alone, in either case, as the place of its total.
std::string readState(const std::string& text, PlaceSelection& place);
