#pragma once

#include "analysis/zip_places.h"
#include "grammar/verb_options.h"

// The questions beyond the window's comparison; the arguments are read and
// sound. Exit status 0 done, 1 the data or the files say no.

int runZips(const VerbArguments& arguments);
int runRank(const VerbArguments& arguments);
int runTable(const VerbArguments& arguments);
int runStates(const VerbArguments& arguments);
int runWhere(const VerbArguments& arguments);

// The table's bytes held to its record a piece at a time, just before a
// walk reads them, so that a walk of the whole table reads it from memory
// once.
TableBytesCheck checkOf(const TaxYearTable& table);
// The same for a walk that names the columns it reads, which reads the
// table's column form where it has one.
TableReading readingOf(const TaxYearTable& table);
