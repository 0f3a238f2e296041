#pragma once

#include <string>

#include "data/tax_years.h"

// Where a result's figures come from, for the json formats: {"origin":
// "published" or "stand-in", "file": the table file, "sha256": its checksum
// as the build recorded it, or null without a record}.
std::string tableSourceJson(TableOrigin origin, const std::string& file, const std::string& sha256);
