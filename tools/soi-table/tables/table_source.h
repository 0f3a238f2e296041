#pragma once

#include <string>

#include "tables/table_files.h"

// Where a result's figures come from, for the json formats: {"origin":
// "published", "published, unverified" or "stand-in", "file": the table
// file, "sha256": its checksum as the build recorded it, or null without a
// record}.
std::string tableSourceJson(const TableSource& source);
