#pragma once

#include <string>

#include "data/tax_years.h"

// The verbs of the tables' record, which the table build and
// tools/fetch-published.sh run; their arguments already read.

// Whether the file at path is the year's published file, by its SHA-256 (and
// its size, where the years table knows it). 0 after a line on standard
// output; 1 after one message on standard error saying what was found, what
// was expected and what to do.
int runVerifyPublished(const TaxYear& year, const char* path);

// Writes the record of the tables in folder (table-source.txt and each
// table's block hashes): of every year, or of onlyYear alone in the record
// there (of the others' entries, none is changed). With publishedFolder, the
// tables were converted from the files there: each file is converted again
// and must give its table's very bytes, and is recorded with its size and
// SHA-256; a table is "published" only when its file is the years table's
// own, "published, unverified" otherwise. Without it they are stand-ins.
// 1 after one message naming the file at fault.
int runRecordTables(const std::string& folder, const char* publishedFolder, const TaxYear* onlyYear);

// Names in the record in folder the commit of the sources its tables are
// released from, every entry kept; 1 after one message when the folder has
// no sound record.
int runRecordCommit(const std::string& folder, const std::string& commit);

// The record of the tables in folder as the builds read it, one fact a line,
// tab-separated: "origin" (published, "published, unverified" or
// stand-in), "stand-in" (1 or 0), "release-suffix" (what a release's file
// names carry after the version; empty for published tables), "comments"
// (the version block's Comments text), "tables" (the table files it records,
// space-separated) and "record" (the file read, for a build to depend on);
// then for each table "table" NAME SIZE SHA256 BLOCK_FILE and, where it was
// converted from a published file, "published" NAME SIZE SHA256, for a
// release to list. Exit 1 with a message when the folder has no record or a
// damaged one.
int runTableSource(const std::string& folder);

// Their rows of the verb table.
struct VerbArguments;
int runVerifyVerb(const VerbArguments& arguments);
int runRecordVerb(const VerbArguments& arguments);
int runSourceVerb(const VerbArguments& arguments);
