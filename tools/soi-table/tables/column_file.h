#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/column_format.h"
#include "data/tax_year_table.h"

// A table's column form (data/column_format.h) as the table build makes it
// beside the table and as the walks of whole tables read it: mapped, held to
// the row table it names and read only where its blocks match their hashes.

// "soi2023.columns" for "soi2023.bin".
std::string columnFileName(const std::string& tableFileName);

// The whole column file of a table whose SHA-256 is tableSha256.
std::vector<unsigned char> deriveColumnFile(const TaxYearTable& table, const std::string& tableSha256);

// One mapped column file and which of its blocks are known to match.
struct ColumnFile {
    std::string path;
    const unsigned char* bytes = nullptr;
    ColumnLayout layout{};
    std::vector<unsigned char> settled;   // per block: 0 unknown, 1 intact, 2 damaged
    std::string damage;                   // the first damage found, naming the file
};

enum class ColumnOpening { opened, missing, damaged };

// Maps path as the column form of table, whose record entry gives the sizes
// and SHA-256 the file and its table must have; on damaged, columns.damage
// says why.
ColumnOpening openColumnFile(const std::string& path, const TaxYearTable& table, std::uint64_t recordedSize,
                             const std::string& tableSha256, ColumnFile& columns);

// The same for bytes already in memory, as columns.path names them.
ColumnOpening useColumnBytes(const unsigned char* bytes, std::uint64_t size, const TaxYearTable& table,
                             std::uint64_t recordedSize, const std::string& tableSha256, ColumnFile& columns);

// Whether the blocks holding bytes [offset, offset + size) match their
// hashes, each block hashed once per run.
bool columnBytesIntact(ColumnFile& columns, std::uint64_t offset, std::uint64_t size);

// The keys, and one measure's values, of records [first, last).
bool columnKeysIntact(ColumnFile& columns, std::uint64_t first, std::uint64_t last);
bool columnValuesIntact(ColumnFile& columns, std::uint64_t measure, std::uint64_t first, std::uint64_t last);
