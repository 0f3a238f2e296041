#pragma once

// The record the table build keeps beside its tables (its form in
// data/table_record_format.h), read and written.
//
// Each table's origin is what its lines prove: published only when its
// source is the years table's file by SHA-256 (and size), "published,
// unverified" for any other source, synthetic without one. The first line
// must be the weakest of them. A record that breaks any of this, or any
// line of its form, is damaged: nothing may be read from it, and it is never
// taken for no record at all.

#include <cstdint>
#include <string>
#include <vector>

#include "data/table_record_format.h"
#include "data/tax_years.h"


// Strongest first: the weakest of several is the one of the highest value.
enum class RecordedOrigin { published, publishedUnverified, synthetic };

struct RecordedFile {
    std::string name;
    std::uint64_t size = 0;
    std::string sha256;       // lower-case hexadecimal
};

struct RecordedTable {
    int year = 0;
    RecordedFile table;
    std::string blockFile;
    std::string blockScheme;  // what the block hashes are, as the writer named it
    bool hasColumns = false;
    RecordedFile columns;     // the table's column form, made from it beside it
    std::string columnScheme;
    bool hasSource = false;
    RecordedFile source;      // the published file it was converted from
    RecordedOrigin origin = RecordedOrigin::synthetic;   // what its lines prove
};

struct TableRecord {
    bool present = false;     // a record file was there
    // Why the record cannot be used, naming the file and, for a damaged
    // one, the line: "build/tables/table-source.txt:1: damaged record: ...".
    std::string problem;
    RecordedOrigin origin = RecordedOrigin::synthetic;
    std::vector<RecordedTable> tables;   // one a year
    std::string commit;                  // of a release's tables; empty otherwise
};

TableRecord readTableRecord(const std::string& folder);

// Writes the record into folder, leaving the file untouched when it already
// says the same, so the builds that read it are redone only for a change.
// Reports on stderr and returns false when it cannot.
bool writeTableRecord(const std::string& folder, const TableRecord& record);

// Puts a table's entry into the record in place of any earlier one of its
// year, with the origin its source proves, and the record's first line
// the weakest of its tables' origins.
void putRecordedTable(TableRecord& record, RecordedTable table);

// The entry of a table file by its name, or null.
const RecordedTable* recordedTable(const TableRecord& record, const std::string& fileName);

// Whether a file of this size and SHA-256 is the year's published file, by
// the years table.
bool isPublishedFile(const TaxYear& year, std::uint64_t size, const std::string& sha256);

// "soi2023.blocks" for "soi2023.bin".
std::string blockFileName(const std::string& tableFileName);
// A file kept beside a table, of the table's name with another extension:
// "soi2023.blocks", "soi2023.columns" for "soi2023.bin".
std::string fileBesideTable(const std::string& tableFileName, const char* extension);
// The scheme this tool writes and verifies.
const char* blockScheme();

// The origin's words (data/table_record_format.h): the record's first line,
// the tool's source flag, and a release's names.
const char* originWord(RecordedOrigin origin);
const char* sourceFlag(RecordedOrigin origin);
const char* releaseSuffix(RecordedOrigin origin);
// What the window and the texts make of it, one for one.
TableOrigin tableOrigin(RecordedOrigin origin);
// The origin the record gives a table: its own only for a table it records
// (entry, or null) in a record that is sound, synthetic for any other.
RecordedOrigin vouchedOrigin(const TableRecord& record, const RecordedTable* entry);
