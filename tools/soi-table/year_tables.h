#pragma once

#include <string>

#include "data/tax_year_table.h"

// The years the comparison verbs offer, and their tables in a folder of
// table files.

int latestTableYear();

// "2022 or 2023", for a message that names the years there are.
std::string tableYearsText();

// The year's descriptor with its table file in folder mapped; a missing file,
// or one that is not a whole number of records, leaves it unavailable.
TaxYearTable openYearTable(int year, const std::string& folder);

// The comparison's name for the year: the tax-year list's item index.
int comparisonYearIndex(int year);

// The folder the build makes its tables in, found from where this executable
// is, so the tool finds them from any working folder; empty when the
// executable cannot be located.
std::string defaultTableFolder();
