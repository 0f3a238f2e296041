#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "data/measure_catalogue.h"
#include "data/tax_years.h"

// A record of a tax year's table: an 8-byte key, then one little-endian signed
// 32-bit value per catalogue measure. Record sizes (652, 660) are not
// multiples of 8, so nothing in a record may be read through an aligned load.
inline constexpr std::uint64_t recordKeySize = 8;
inline constexpr std::uint64_t recordSizeFor(std::uint64_t measures) { return recordKeySize + 4 * measures; }
static_assert(recordSizeFor(measureCount2022) == 652);
static_assert(recordSizeFor(measureCount2023) == 660);

using RecordKey = std::uint64_t;

// memcpy from the bytes compiles to one unaligned load on little-endian
// hosts, where the byte-by-byte form stays eight loads; the shifts remain
// for big-endian ones.
inline std::uint64_t readUint64LE(const unsigned char* p) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    } else {
        std::uint64_t v = 0;
        for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
        return v;
    }
}

inline std::int32_t readInt32LE(const unsigned char* p) {
    std::uint32_t u;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&u, p, sizeof u);
    } else {
        u = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
    }
    std::int32_t v;
    std::memcpy(&v, &u, sizeof v);
    return v;
}

struct TaxYearTable {
    const TaxYear& year;            // the years-table entry it belongs to
    const MeasureDef* const measures;
    const std::uint64_t measureCount;
    const std::uint64_t recordSize;
    std::uint64_t recordCount;      // 0 = unavailable
    const unsigned char* records;   // first byte of the first record
};

// The values of one record as findRecord returns them: the byte just past the
// key. Read value i with recordValue; never cast to an int32_t pointer.
using RecordValues = const unsigned char*;

inline std::int32_t recordValue(RecordValues values, std::uint64_t index) { return readInt32LE(values + 4 * index); }

RecordKey makeRecordKey(char16_t c0, char16_t c1, std::int32_t zip, std::int32_t band);

struct DecodedKey {
    std::uint64_t stateCode;   // c0 * 128 + c1
    std::int32_t zip;
    std::int32_t band;
};
DecodedKey decodeRecordKey(RecordKey key);

// The pure half of loading: records the span as the table's records when its
// size is a whole number of records. Reads no byte of the span.
void describeTableBytes(TaxYearTable& table, const unsigned char* data, std::uint64_t size);

// A year's descriptor with no records, as a tool that reads a table file of
// its own starts from.
TaxYearTable unloadedTable(const TaxYear& year);

// Every year of taxYears(), loaded once (oldest first) on the first call,
// thread-safe.
void loadTaxYearTables();
// The loaded table of a year; for a year the build does not know, a table
// with no catalogue that is never available.
const TaxYearTable& taxYearTable(int year);

RecordValues findRecord(const TaxYearTable& table, const char16_t* abbreviation, std::int32_t zip, std::int32_t band);

#if !defined(_WIN32)
// Outside Windows the tables come from files; a process names them before its
// first taxYearTable call. A year without a file, or with a missing or
// unreadable one, is unavailable.
void useTaxYearTableFile(int year, const char* path);
#endif
