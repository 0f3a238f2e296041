#pragma once

#include <string>

#include "data/tax_year_table.h"

// check's part of the record: holds an opened table to its entry in the
// record beside it, the whole file's SHA-256 and every block. Returns the
// "checksum: ..." line that says so, or that there was no record to hold it
// to; when the table does not match, sets intact to false after one message
// on standard error.
std::string checkTableRecord(const TaxYearTable& table, bool& intact);
