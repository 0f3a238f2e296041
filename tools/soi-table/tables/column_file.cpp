#include "column_file.h"

#include <algorithm>
#include <cstring>

#include "data/table_file_map.h"
#include "file_digest.h"
#include "output/shown_text.h"
#include "tables/table_record.h"

enum : unsigned char { unknownBlock, intactBlock, damagedBlock };

std::string columnFileName(const std::string& tableFileName) {
    return fileBesideTable(tableFileName, columnFileExtension);
}

std::vector<unsigned char> deriveColumnFile(const TaxYearTable& table, const std::string& tableSha256) {
    const ColumnLayout layout = columnLayoutFor(table.recordCount, table.measureCount);
    std::vector<unsigned char> file(std::size_t(layout.fileSize), 0);
    unsigned char* bytes = file.data();
    std::memcpy(bytes + columnMagicField.offset, columnFileMagic, sizeof columnFileMagic);
    writeUint64LE(bytes + columnMeasureCountField.offset, table.measureCount);
    writeUint64LE(bytes + columnRecordCountField.offset, table.recordCount);
    writeUint64LE(bytes + columnTableSizeField.offset, table.recordCount * table.recordSize);
    std::memcpy(bytes + columnTableSha256Field.offset, tableSha256.data(),
                std::min<std::size_t>(tableSha256.size(), columnTableSha256Field.size));
    for (std::uint64_t record = 0; record < table.recordCount; ++record) {
        const unsigned char* row = table.records + record * table.recordSize;
        writeUint64LE(bytes + layout.keysOffset + record * columnKeySize, readRecordKey(row));
        const RecordValues values = recordValuesOf(row);
        for (std::uint64_t measure = 0; measure < table.measureCount; ++measure)
            writeInt32LE(bytes + layout.valuesOffset(measure) + record * columnValueSize,
                         recordValue(values, measure));
    }
    for (std::uint64_t block = 0; block < layout.blockCount; ++block)
        writeUint64LE(bytes + layout.hashesOffset + block * columnBlockHashSize,
                      blockHash(bytes + block * columnBlockSize, columnBlockSize));
    return file;
}

static bool blockMatches(const unsigned char* bytes, const ColumnLayout& layout, std::uint64_t block) {
    return columnBlockHash(bytes, layout, block) == blockHash(bytes + block * columnBlockSize, columnBlockSize);
}

static std::string columnFileProblem(const unsigned char* bytes, std::uint64_t size, std::uint64_t recordCount,
                              std::uint64_t measureCount, std::uint64_t tableSize, const std::string& tableSha256) {
    const ColumnLayout layout = columnLayoutFor(recordCount, measureCount);
    if (size != layout.fileSize)
        return "size " + std::to_string(size) + ", not the " + std::to_string(layout.fileSize) +
               " bytes of its table's columns";
    if (!blockMatches(bytes, layout, 0)) return "its header does not match its hash";
    const bool named = std::memcmp(bytes + columnMagicField.offset, columnFileMagic, sizeof columnFileMagic) == 0 &&
                       readUint64LE(bytes + columnMeasureCountField.offset) == measureCount &&
                       readUint64LE(bytes + columnRecordCountField.offset) == recordCount &&
                       readUint64LE(bytes + columnTableSizeField.offset) == tableSize &&
                       tableSha256.size() == columnTableSha256Field.size &&
                       std::memcmp(bytes + columnTableSha256Field.offset, tableSha256.data(), tableSha256.size()) == 0;
    return named ? std::string() : "its header names another table";
}

ColumnOpening useColumnBytes(const unsigned char* bytes, std::uint64_t size, const TaxYearTable& table,
                             std::uint64_t recordedSize, const std::string& tableSha256, ColumnFile& columns) {
    const std::uint64_t tableSize = table.recordCount * table.recordSize;
    std::string problem;
    if (bytes == nullptr)
        problem = "cannot be read";
    else if (size != recordedSize)
        problem = "size " + std::to_string(size) + ", but the build wrote " + std::to_string(recordedSize) + " bytes";
    else
        problem = columnFileProblem(bytes, size, table.recordCount, table.measureCount, tableSize, tableSha256);
    if (!problem.empty()) {
        columns.damage = shownPath(columns.path) + ": damaged: " + problem;
        return ColumnOpening::damaged;
    }
    columns.bytes = bytes;
    columns.layout = columnLayoutFor(table.recordCount, table.measureCount);
    columns.settled.assign(std::size_t(columns.layout.blockCount), unknownBlock);
    columns.settled[0] = intactBlock;
    return ColumnOpening::opened;
}

ColumnOpening openColumnFile(const std::string& path, const TaxYearTable& table, std::uint64_t recordedSize,
                             const std::string& tableSha256, ColumnFile& columns) {
    columns = {};
    columns.path = path;
    const MappedTableFile mapped = mapTableFile(path.c_str());
    if (mapped.problem == TableFileProblem::noFile) return ColumnOpening::missing;
    return useColumnBytes(mapped.bytes, mapped.size, table, recordedSize, tableSha256, columns);
}

bool columnBytesIntact(ColumnFile& columns, std::uint64_t offset, std::uint64_t size) {
    if (size == 0) return true;
    const std::uint64_t first = offset / columnBlockSize;
    const std::uint64_t last = (offset + size - 1) / columnBlockSize;
    if (columns.bytes == nullptr || last >= columns.layout.blockCount) return false;
    for (std::uint64_t block = first; block <= last; ++block) {
        unsigned char& state = columns.settled[std::size_t(block)];
        if (state == unknownBlock) state = blockMatches(columns.bytes, columns.layout, block) ? intactBlock : damagedBlock;
        if (state == intactBlock) continue;
        if (columns.damage.empty())
            columns.damage = shownPath(columns.path) + ": damaged: bytes " + std::to_string(block * columnBlockSize) +
                             " to " + std::to_string((block + 1) * columnBlockSize - 1) + " do not match their hashes";
        return false;
    }
    return true;
}

bool columnKeysIntact(ColumnFile& columns, std::uint64_t first, std::uint64_t last) {
    return columnBytesIntact(columns, columns.layout.keysOffset + first * columnKeySize, (last - first) * columnKeySize);
}

bool columnValuesIntact(ColumnFile& columns, std::uint64_t measure, std::uint64_t first, std::uint64_t last) {
    return measure < columns.layout.measureCount &&
           columnBytesIntact(columns, columns.layout.valuesOffset(measure) + first * columnValueSize,
                             (last - first) * columnValueSize);
}
