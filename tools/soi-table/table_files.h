#pragma once

#include <string>

#include "data/tax_year_table.h"

// The year's table, loaded the application's way from its file in folder; a
// missing file, or one that is not a whole number of records, leaves it
// unavailable. Call it for one year only: the tables load once.
const TaxYearTable& openYearTable(const TaxYear& year, const std::string& folder);

// The folder the build makes its tables in, found from where this executable
// is, so the tool finds them from any working folder; empty when the
// executable cannot be located.
std::string defaultTableFolder();
