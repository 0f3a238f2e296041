#pragma once

#include <cstdint>
#include <string>

#include "data/tax_year_table.h"
#include "tables/table_record.h"

// The tool's tables: each file mapped once, held to the record that the build
// keeps beside it (table_record.h), and read only where its bytes have been
// verified. The window's lookup stays as it is; everything the verification
// needs lives here, beside it.

// A table that can be used, or why not, naming the file or folder:
// "build/tables/soi2023.bin: empty". The caller prefixes its own name.
struct TableOpening {
    const TaxYearTable* table = nullptr;
    std::string problem;
};

// The year's table in folder (soiYEAR.bin, as the build names them); an empty
// folder is the build's own, found from where this executable is, and a
// message about it says where it looked and names --tables. The size must be
// a whole number of records and, when the folder has a record of the file,
// the size the build wrote; a damaged record is refused whatever table is
// asked for. The block file beside a table holds it to its hashes, with or
// without a record. The origin is what the record proves; files of no
// stated origin count as stand-ins, never as the published statistics.
// Tables stay open for the run; a year opened twice is the same table.
TableOpening openYearTable(const TaxYear& year, const std::string& folder);

// The same for a table file named by its path (check, show), held to the
// record in its own folder where that names it.
TableOpening openTableFile(const TaxYear& year, const std::string& path);

// Whether the blocks that hold bytes [offset, offset + size) of the table
// match their hashes. Each block is hashed at most once per run; a table
// without block hashes has nothing to hold them to and passes.
bool tableBytesIntact(const TaxYearTable& table, std::uint64_t offset, std::uint64_t size);

// Every block at once, for the verbs that scan the whole table: a few
// milliseconds for a full-size table.
bool wholeTableIntact(const TaxYearTable& table);

// findRecord's search (the same probes, so the same answer) with every key
// verified before it is used and held to the order the keys must have, and
// the found record's values verified. Sets intact to false and returns null
// when the table is damaged.
RecordValues findIntactRecord(const TaxYearTable& table, const char16_t* abbreviation, std::int32_t zip,
                              std::int32_t band, bool& intact);

// The six lookups of a place, one per band, verified as findIntactRecord
// does; after it returns true, findRecord and everything built on it read
// only verified bytes for that place.
bool placeLookupsIntact(const TaxYearTable& table, const char16_t* abbreviation, std::int32_t zip);

// Why a table failed one of the above, naming its file:
// "build/tables/soi2023.bin: damaged: bytes 4096 to 8191 do not match their hashes in soi2023.blocks".
std::string tableDamage(const TaxYearTable& table);

// The table's entry in the record beside it, or null when it has none.
const RecordedTable* tableRecordEntry(const TaxYearTable& table);
// The name of the block file that holds the table to its hashes, with or
// without a record; empty when there is none.
const std::string& tableBlockFile(const TaxYearTable& table);
const std::string& tablePath(const TaxYearTable& table);

// Where the figures come from, for a script: "published", "published,
// unverified" or "stand-in"; the table file and its SHA-256 as the build
// recorded it (empty where the record has none).
struct TableSource {
    std::string origin;
    std::string file;
    std::string sha256;
};
TableSource tableSource(const TaxYearTable& table);

// The folder the build makes its tables in, found from where this executable
// is; empty when the executable cannot be located.
std::string defaultTableFolder();
