#pragma once

// The tax-year table file, everything both its readers and its writers rely
// on. A file is records back to back, with no header, trailer or padding,
// sorted strictly ascending by key, no key twice; all numbers little-endian.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "data/state_facts.h"

// One field of a record. A field per measure repeats once for each measure of
// the year's catalogue, the one of measure i at offset + size * i.
struct RecordField {
    std::uint64_t offset;
    std::uint64_t size;
    bool perMeasure;
};

inline constexpr RecordField recordLayout[] = {
    {0, 8, false},   // RecordKey (state, ZIP, band), unsigned 64-bit
    {8, 4, true},    // value of catalogue measure i, signed 32-bit
};
inline constexpr const RecordField& recordKeyField = recordLayout[0];
inline constexpr const RecordField& recordValueField = recordLayout[1];
static_assert(recordKeyField.offset == 0 && recordValueField.offset == recordKeyField.offset + recordKeyField.size,
              "the fields follow each other with nothing between");

// 652 and 660 for the shipped years, neither a multiple of 8: every second
// key lies off an 8-byte boundary, so no field may be read through an
// aligned load.
inline constexpr std::uint64_t recordSizeFor(std::uint64_t measureCount) {
    std::uint64_t size = 0;
    for (const RecordField& field : recordLayout) size += field.size * (field.perMeasure ? measureCount : 1);
    return size;
}

using RecordKey = std::uint64_t;
static_assert(sizeof(RecordKey) == recordKeyField.size);

// The values of one record, the byte just past its key, as findRecord returns
// them. Read value i with recordValue; never cast to an int32_t pointer.
using RecordValues = const unsigned char*;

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

inline void writeUint64LE(unsigned char* p, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

inline void writeInt32LE(unsigned char* p, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(u >> (8 * i));
}

inline RecordKey readRecordKey(const unsigned char* record) { return readUint64LE(record + recordKeyField.offset); }
inline void writeRecordKey(unsigned char* record, RecordKey key) { writeUint64LE(record + recordKeyField.offset, key); }
inline RecordValues recordValuesOf(const unsigned char* record) { return record + recordValueField.offset; }

inline std::int32_t recordValue(RecordValues values, std::uint64_t index) {
    return readInt32LE(values + recordValueField.size * index);
}
inline void writeRecordValue(unsigned char* record, std::uint64_t index, std::int32_t value) {
    writeInt32LE(record + recordValueField.offset + recordValueField.size * index, value);
}

// AGI bands 1 to 6; the lower bounds in dollars, band n at [n - 1], the last
// band without an upper bound.
inline constexpr int bandCount = 6;
inline constexpr double bandLowerBounds[bandCount] = {1, 25000, 50000, 75000, 100000, 200000};
inline constexpr bool isBand(std::int32_t band) { return band >= 1 && band <= bandCount; }

// A set of bands as bits 1 to 6, for the places that must have them all.
inline constexpr unsigned bandBit(std::int32_t band) { return 1u << band; }
inline constexpr unsigned allBandsMask = bandBit(bandCount + 1) - bandBit(1);
static_assert(allBandsMask == 0x7E);

// ZIP numbers run from 0 to 99999 (the five digits as a number). Two are no
// ZIP code: 0 is the state as a whole, 99999 the state's remainder that the
// publication shows under no ZIP code of its own.
inline constexpr std::int32_t zipNumberCount = 100000;
inline constexpr std::int32_t stateTotalZip = 0;
inline constexpr std::int32_t remainderZip = 99999;
inline constexpr bool isReservedZip(std::int32_t zip) { return zip == stateTotalZip || zip == remainderZip; }

// key = ((c0 * 128 + c1) * 100000 + zip) * 8 + band, with c0 and c1 the
// character codes of the state's two letters; each part below its radix, so
// the key splits back uniquely and sorts by state, then ZIP, then band.
inline constexpr std::uint64_t keyLetterRadix = 128;
inline constexpr std::uint64_t keyBandRadix = 8;
static_assert(std::uint64_t(bandCount) < keyBandRadix && remainderZip < zipNumberCount);

RecordKey makeRecordKey(char16_t c0, char16_t c1, std::int32_t zip, std::int32_t band);

struct DecodedKey {
    std::uint64_t stateCode;   // c0 * 128 + c1; larger only in a malformed key
    char16_t letters[2];       // c0 and c1, when stateCode is of two 7-bit codes
    std::int32_t zip;
    std::int32_t band;
};

DecodedKey decodeRecordKey(RecordKey key);

// The 50 states and DC, whose state total and remainder every table holds,
// in the order of their keys: by first letter, then second.
struct KeyOrderStates {
    char code[stateFactCount][3];
};
inline constexpr KeyOrderStates keyOrderStateCodes = [] {
    KeyOrderStates sorted{};
    const auto before = [](const char16_t* a, const char (&b)[3]) {
        return a[0] != b[0] ? a[0] < char16_t(b[0]) : a[1] < char16_t(b[1]);
    };
    for (std::size_t i = 0; i < stateFactCount; ++i) {
        const char16_t* code = stateFacts[i].abbreviation;
        std::size_t at = i;
        for (; at > 0 && before(code, sorted.code[at - 1]); --at)
            for (int c = 0; c < 3; ++c) sorted.code[at][c] = sorted.code[at - 1][c];
        sorted.code[at][0] = char(code[0]);
        sorted.code[at][1] = char(code[1]);
        sorted.code[at][2] = '\0';
    }
    return sorted;
}();
inline constexpr const auto& keyOrderStates = keyOrderStateCodes.code;
inline constexpr int keyOrderStateCount = int(std::size(keyOrderStates));
static_assert(keyOrderStateCount == 51);

static_assert(std::adjacent_find(std::begin(keyOrderStates), std::end(keyOrderStates),
                                 [](const char(&a)[3], const char(&b)[3]) {
                                     return a[0] != b[0] ? a[0] > b[0] : a[1] >= b[1];
                                 }) == std::end(keyOrderStates),
              "each state after the one before it, none twice");

// Position in keyOrderStates, or -1 when the two letters are no listed state.
inline constexpr int keyOrderStateIndex(char16_t c0, char16_t c1) {
    for (int i = 0; i < keyOrderStateCount; ++i)
        if (char16_t(keyOrderStates[i][0]) == c0 && char16_t(keyOrderStates[i][1]) == c1) return i;
    return -1;
}

inline constexpr int keyOrderStateIndex(const DecodedKey& key) {
    if (key.stateCode >= keyLetterRadix * keyLetterRadix) return -1;
    return keyOrderStateIndex(key.letters[0], key.letters[1]);
}

// The published values are amounts in thousands of dollars for a measure
// whose code begins with "A", counts for every other measure.
inline constexpr double dollarsPerAmountUnit = 1000.0;
template <typename Char>
constexpr bool isAmountCode(const Char* code) {
    return code[0] == Char('A');
}
