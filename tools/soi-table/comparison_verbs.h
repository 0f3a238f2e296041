#pragma once

#include <string>

#include "data/tax_year_table.h"
#include "locale/ui_text.h"
#include "tables/table_files.h"
#include "grammar/verb_options.h"

// The comparison from the command line, through the window's own pure code.
// Exit status 0 on success, 1 when the data says no (the window's status
// text on standard error); the arguments are read and sound.

int runCompare(const VerbArguments& arguments);
int runExport(const VerbArguments& arguments);
int runMeasures(const VerbArguments& arguments);

// The steps that every verb answering from a table shares.

// The window's status text, or another line saying why, on standard error;
// the exit status 1.
int dataSaysNoWith(const std::u16string& status);

// The whole result on standard output; exit status 0 (checked once written).
int written(const std::string& output);

// One line on standard error when the figures are not the published ones,
// for the formats that carry no word of their origin.
void markOrigin(TableOrigin origin);

// The table of a year (null: the verb's) in the folder of --tables, or why
// it cannot be used (table_files.h).
TableOpening chosenTable(const VerbArguments& arguments, const TaxYear* year = nullptr);

// A table that cannot be used, or that turns out damaged, is the files
// saying no: "soi-table: " and the problem, naming the file; exit status 1.
int tableSaysNo(const std::string& problem);

// The table of the verb's one place, its first operand, and the place, a
// bare ZIP code found in it: 0, or the exit status of why not.
int openOnePlace(const VerbArguments& arguments, const TaxYearTable*& table, PlaceSelection& place);

// json's "source" of the table.
std::string sourceJson(const TaxYearTable& table);
