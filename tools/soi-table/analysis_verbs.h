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
// once; a walk that names the columns it reads reads the table's column
// form where it has one.
TableReading readingOf(const TaxYearTable& table);

// Whether --dollars-of turns the measure's values into another year's
// dollars (never a count's, which no price index touches), and the factor
// that does: 1 where it does not.
bool convertsDollars(const VerbArguments& arguments, const TaxYearTable& table, const AnalysisMeasure& measure);
double dollarFactorFor(const VerbArguments& arguments, const TaxYearTable& table, const AnalysisMeasure& measure);
