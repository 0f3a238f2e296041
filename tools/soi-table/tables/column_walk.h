#pragma once

#include "analysis/zip_places.h"

// How the verbs' walks read a table: by its column form where the record
// lists one beside it (only the keys and the columns a walk names are read,
// each held to its own block hashes), else by its records, held to theirs.
TableReading tableReadingOf(const TaxYearTable& table, const TableBytesCheck& intact);
