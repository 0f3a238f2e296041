#pragma once

#include <string>

#include "data/tax_year_table.h"

// check's part of the record: holds an opened table to its entry in the
// record beside it (the whole file's SHA-256) and to its block hashes, with
// or without a record. Returns the "checksum: ..." line that says what it
// was held to, or that there was nothing beside it but its key order; when
// the table does not match, sets intact to false after one message on
// standard error.
std::string checkTableRecord(const TaxYearTable& table, bool& intact);
