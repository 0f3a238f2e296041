#pragma once

#include <cstdint>
#include <string>

#include "compare/place_selection.h"
#include "data/tax_year_table.h"

// Points the data library at the table files of FW_TABLE_DIR (environment),
// else the directory the build was configured with, and loads both years.
// Returns false, with a message on stderr, when either year is unavailable.
bool openBenchTables();

// The catalogue position of a measure code, or -1.
int measurePosition(const TaxYearTable& table, const char16_t* code);

// The place the user would pick for a state abbreviation and a ZIP number
// (0 = the state as a whole), through the same validation as the window.
PlaceSelection benchPlace(const char16_t* abbreviation, std::int32_t zip);
