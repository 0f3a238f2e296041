#pragma once

// The column form of a tax-year table: the same records turned on their
// side, so that a walk of every place reads the keys and the few measures it
// asks for rather than every byte of every record. Derived from one row
// table, which it names by SHA-256, and never read without it.
//
// The file is whole blocks of columnBlockSize bytes, then one 64-bit hash per
// block of all before it (the same scheme as a row table's block hashes), so
// that each column is verified by its own blocks alone:
//
//   block 0            header (columnHeaderLayout), the rest zero
//   from block 1       the keys, recordCount unsigned 64-bit, in key order
//   then, per measure  its recordCount signed 32-bit values in key order,
//                      each column starting on a block of its own
//   after the blocks   the block hashes, one unsigned 64-bit per block
//
// Every number little-endian; the gaps up to a block's end are zero. Where
// everything lies follows from the record and measure counts alone, which
// the row table gives, so a damaged header cannot move a read.

#include <cstdint>

#include "data/table_format.h"
#include "data/table_record_format.h"

inline constexpr std::uint64_t columnBlockSize = tableBlockSize;
inline constexpr std::uint64_t columnBlockHashSize = blockHashSize;
// The column form's file beside its table: "soi2023.columns" for "soi2023.bin".
inline constexpr char columnFileExtension[] = ".columns";
inline constexpr unsigned char columnFileMagic[8] = {'S', 'O', 'I', 'C', 'O', 'L', 'S', '1'};
inline constexpr std::uint64_t tableSha256HexDigits = recordSha256Digits;

struct ColumnHeaderField {
    std::uint64_t offset;
    std::uint64_t size;
};

// The header's fields in block 0.
inline constexpr ColumnHeaderField columnHeaderLayout[] = {
    {0, 8},    // magic, columnFileMagic
    {8, 8},    // measure count, unsigned 64-bit
    {16, 8},   // record count, unsigned 64-bit
    {24, 8},   // size in bytes of the row table it was derived from
    {32, 64},  // that table's SHA-256, lower-case hexadecimal ASCII
};
inline constexpr const ColumnHeaderField& columnMagicField = columnHeaderLayout[0];
inline constexpr const ColumnHeaderField& columnMeasureCountField = columnHeaderLayout[1];
inline constexpr const ColumnHeaderField& columnRecordCountField = columnHeaderLayout[2];
inline constexpr const ColumnHeaderField& columnTableSizeField = columnHeaderLayout[3];
inline constexpr const ColumnHeaderField& columnTableSha256Field = columnHeaderLayout[4];
inline constexpr std::uint64_t columnHeaderSize = columnTableSha256Field.offset + columnTableSha256Field.size;

static_assert(sizeof columnFileMagic == columnMagicField.size);
static_assert(columnTableSha256Field.size == tableSha256HexDigits);
static_assert(columnHeaderSize <= columnBlockSize, "the header fits its block");
static_assert(columnMagicField.offset == 0 &&
                  columnMeasureCountField.offset == columnMagicField.offset + columnMagicField.size &&
                  columnRecordCountField.offset == columnMeasureCountField.offset + columnMeasureCountField.size &&
                  columnTableSizeField.offset == columnRecordCountField.offset + columnRecordCountField.size &&
                  columnTableSha256Field.offset == columnTableSizeField.offset + columnTableSizeField.size,
              "the fields follow each other with nothing between");

inline constexpr std::uint64_t columnKeySize = recordKeyField.size;
inline constexpr std::uint64_t columnValueSize = recordValueField.size;

inline constexpr std::uint64_t wholeColumnBlocks(std::uint64_t bytes) {
    return (bytes + columnBlockSize - 1) / columnBlockSize * columnBlockSize;
}

// Where a table's column form puts everything.
struct ColumnLayout {
    std::uint64_t recordCount;
    std::uint64_t measureCount;
    std::uint64_t keysOffset;
    std::uint64_t columnStride;   // from one measure's column to the next
    std::uint64_t hashesOffset;   // = the bytes the hashes hold
    std::uint64_t blockCount;
    std::uint64_t fileSize;

    constexpr std::uint64_t valuesOffset(std::uint64_t measure) const {
        return keysOffset + wholeColumnBlocks(recordCount * columnKeySize) + measure * columnStride;
    }
};

inline constexpr ColumnLayout columnLayoutFor(std::uint64_t recordCount, std::uint64_t measureCount) {
    ColumnLayout layout{recordCount, measureCount, columnBlockSize, wholeColumnBlocks(recordCount * columnValueSize),
                        0, 0, 0};
    layout.hashesOffset = layout.valuesOffset(measureCount);
    layout.blockCount = layout.hashesOffset / columnBlockSize;
    layout.fileSize = layout.hashesOffset + layout.blockCount * columnBlockHashSize;
    return layout;
}

static_assert(columnLayoutFor(1, 1).fileSize == 3 * columnBlockSize + 3 * columnBlockHashSize);
static_assert(columnLayoutFor(512, 2).valuesOffset(1) == 3 * columnBlockSize, "512 keys fill one block exactly");

inline RecordKey columnKey(const unsigned char* file, const ColumnLayout& layout, std::uint64_t record) {
    return readUint64LE(file + layout.keysOffset + record * columnKeySize);
}

inline std::int32_t columnValue(const unsigned char* file, const ColumnLayout& layout, std::uint64_t measure,
                                std::uint64_t record) {
    return readInt32LE(file + layout.valuesOffset(measure) + record * columnValueSize);
}

inline std::uint64_t columnBlockHash(const unsigned char* file, const ColumnLayout& layout, std::uint64_t block) {
    return readUint64LE(file + layout.hashesOffset + block * columnBlockHashSize);
}
