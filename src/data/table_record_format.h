#pragma once

// The record the table build keeps beside its tables, and each table's file
// of block hashes: everything their writer and their readers rely on.
//
// table-source.txt is text, LF line ends, a line end after every line. Its
// first line is one origin word, the weakest of its tables' origins; each
// line after it is fields separated by tabs, the first naming the line:
//
//   published                       (or "published, unverified", or "synthetic")
//   table <TAB> 2023 <TAB> soi2023.bin <TAB> SIZE <TAB> SHA256 <TAB> soi2023.blocks <TAB> xxh3-64/4096
//   source <TAB> 2023 <TAB> 23zpallagi.csv <TAB> SIZE <TAB> SHA256
//   columns <TAB> 2023 <TAB> soi2023.columns <TAB> SIZE <TAB> SHA256 <TAB> xxh3-64/4096
//   commit <TAB> COMMIT             (a release's record alone: the sources' full commit id)
//
// The columns lines follow every table and source line, so that a reader of
// those need not know them; the column form's own layout is
// data/column_format.h. SIZE is a decimal number of bytes without leading zeros, SHA256 64 and
// COMMIT 40 lower-case hexadecimal digits. A table file has no room for a
// checksum of its own, so its block file (the table's name, ".blocks" for
// ".bin") holds one 64-bit XXH3 per 4096 bytes of it, little-endian, in file
// order, the last over what is left: a reader verifies just the bytes it reads.

#include <cstddef>
#include <cstdint>
#include <string_view>

inline constexpr char tableRecordFileName[] = "table-source.txt";

// Each origin, strongest first, in the word of each place that names it: the
// record's first line; the tool's `source` and json "origin", which scripts
// and the builds read; and what a release's file names carry after the
// version.
struct OriginWords {
    const char* record;
    const char* shown;
    const char* releaseSuffix;
};
inline constexpr OriginWords originWords[] = {
    {"published", "published", ""},
    {"published, unverified", "published, unverified", "-unverified"},
    {"synthetic", "stand-in", "-synthetic"},
};

// One kind of line after the first: its first field, and its number of
// fields with that one.
struct RecordLineForm {
    const char* tag;
    std::size_t fields;
};
inline constexpr RecordLineForm recordTableLine = {"table", 7};
inline constexpr RecordLineForm recordSourceLine = {"source", 5};
inline constexpr RecordLineForm recordColumnsLine = {"columns", 6};
inline constexpr RecordLineForm recordCommitLine = {"commit", 2};

// The fields by position: a table and a source line alike begin with these.
inline constexpr std::size_t recordYearField = 1;
inline constexpr std::size_t recordFileNameField = 2;
inline constexpr std::size_t recordFileSizeField = 3;
inline constexpr std::size_t recordFileSha256Field = 4;
// A table line's own.
inline constexpr std::size_t recordBlockFileField = 5;
inline constexpr std::size_t recordBlockSchemeField = 6;
// A columns line's own.
inline constexpr std::size_t recordColumnSchemeField = 5;
// A commit line's.
inline constexpr std::size_t recordCommitField = 1;
static_assert(recordBlockSchemeField + 1 == recordTableLine.fields);
static_assert(recordFileSha256Field + 1 == recordSourceLine.fields);
static_assert(recordColumnSchemeField + 1 == recordColumnsLine.fields);
static_assert(recordCommitField + 1 == recordCommitLine.fields);

inline constexpr std::size_t recordSha256Digits = 64;
inline constexpr std::size_t recordCommitDigits = 40;

// A SHA256 or COMMIT field: just so many lower-case hexadecimal digits.
constexpr bool isRecordHex(std::string_view text, std::size_t digits) {
    if (text.size() != digits) return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}
static_assert(isRecordHex("0123456789abcdef", 16) && !isRecordHex("ABCDEF", 6) && !isRecordHex("abc", 4));

// The block file.
inline constexpr std::uint64_t tableBlockSize = 4096;
inline constexpr std::uint64_t blockHashSize = 8;
inline constexpr char blockFileExtension[] = ".blocks";
inline constexpr char blockSchemeName[] = "xxh3-64/4096";
