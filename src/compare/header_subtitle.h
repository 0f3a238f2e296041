#pragma once

#include "data/tax_years.h"
#include "locale/ui_text.h"

// The header band's subtitle while the selected year's table has this
// origin: a stand-in is marked as not IRS data in the same place.
const UiText& headerSubtitle(TableOrigin selectedYearOrigin);
