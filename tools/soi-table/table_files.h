#pragma once

#include <string>

#include "data/tax_year_table.h"

// The year's table from its file in folder, mapped (soiYEAR.bin, as the
// build names them); a missing file, or one that is not a whole number of
// records, leaves it unavailable. Its origin is what the folder's
// table-source.txt says, as the build writes it beside the tables: files of
// no stated origin count as stand-ins, never as the published statistics.
// Each year is opened once and stays open for the run.
const TaxYearTable& openYearTable(const TaxYear& year, const std::string& folder);

// The folder the build makes its tables in, found from where this executable
// is, so the tool finds them from any working folder; empty when the
// executable cannot be located.
std::string defaultTableFolder();
