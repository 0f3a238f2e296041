#pragma once

#include "data/tax_year_table.h"

// check's part of the record: holds an opened table to its entry in the
// record beside it, the whole file's SHA-256 and every block, and says so in
// one "checksum: ..." line on standard output, or that there was no record
// to hold it to. 0, or 1 after one message on standard error.
int checkTableRecord(const TaxYearTable& table);
