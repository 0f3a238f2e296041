#pragma once

#include "data/tax_years.h"
#include "locale/ui_text.h"

// How each place that shows figures marks where they come from: the words
// "IRS" alone only over a published table; a stand-in and an unverified
// table each say what they are in the same place.

// The header band's subtitle while the selected year's table has this origin.
const UiText& headerSubtitle(TableOrigin selectedYearOrigin);

// The second field of the copied comparison's first line.
const char16_t* copySourceField(TableOrigin origin);

// The table tool's line on standard error, or null for a published table.
const char16_t* originNote(TableOrigin origin);
