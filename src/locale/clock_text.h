#pragma once

#include <string>

// The clock label's text: short date, three spaces, short time.
std::u16string formatClockText();
