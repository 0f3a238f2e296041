#pragma once

#include <string>
#include <vector>

#include "analysis/place_rows.h"
#include "grammar/verb_options.h"

// A tidy table's lines: csv or tsv with a header line, or json lines, one
// object per row, so that a reader can take them as they come. Every line
// ends in LF.

// The header line of csv or tsv (empty for json): state, zip, year, band,
// label, then each measure's code.
std::string tidyHeader(OutputFormat format, const std::vector<std::string>& codes);

// One row's line: band "all" for all six bands together, with the label
// compare's total row has; an empty field (null) where a value is
// unavailable.
std::string tidyLine(OutputFormat format, const PlaceRow& row, const std::vector<std::string>& codes);
