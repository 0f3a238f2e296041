#pragma once

#include <cstdint>
#include <string>

#include "data/tax_year_table.h"

// What the tool knows of one tax year: its catalogue and record layout.

// A descriptor of the year's layout with no records; year is one that
// findTaxYear knows.
TaxYearTable tableLayout(int year);

// Position of code in the year's catalogue, or -1.
std::int64_t catalogueIndex(const TaxYearTable& layout, const char* code);

// A catalogue code as ASCII (codes are capital letters, digits and "_").
std::string codeText(const MeasureDef& m);
