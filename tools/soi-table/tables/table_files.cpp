#include "tables/table_files.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <list>
#include <memory>
#include <vector>

#include "tables/blocks_ahead.h"
#include "tables/column_file.h"
#include "data/record_search.h"
#include "data/table_file_map.h"
#include "tables/file_digest.h"
#include "output/shown_text.h"

namespace {

enum class BlockState : unsigned char { unknown, intact, damaged };

// One mapped table file and what is known of its bytes. The descriptor
// refers to the year beside it, so both live here, in a list whose
// elements never move, for the run.
struct OpenedTable {
    explicit OpenedTable(const TaxYear& known) : year(known), table(unloadedTable(year)) {}
    TaxYear year;
    TaxYearTable table;
    std::string path;
    TableRecord record;
    const RecordedTable* entry = nullptr;   // into record; null when unrecorded
    std::string blockFile;                        // empty when there is none to hold the table to
    const unsigned char* blockHashes = nullptr;   // the block file, mapped
    std::vector<BlockState> blocks;
    std::string damage;
    std::unique_ptr<BlocksAhead> ahead;   // once a walk has begun
    bool columnsOpened = false;           // the column form looked for
    std::unique_ptr<ColumnFile> columns;  // and found
};

std::list<OpenedTable> openedTables;

OpenedTable* openedFor(const TaxYearTable& table) {
    for (OpenedTable& opened : openedTables)
        if (&opened.table == &table) return &opened;
    return nullptr;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool sameIgnoringCase(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// A file of the right name in another case (soi2023.BIN) is the likely
// mistake behind a missing one, and file names here are case-sensitive.
std::string otherCaseHint(const std::string& path) {
    struct FolderClose {
        void operator()(DIR* folder) const { closedir(folder); }
    };
    const std::unique_ptr<DIR, FolderClose> folder(opendir(folderOf(path).c_str()));
    if (folder == nullptr) return {};
    const std::string wanted = nameOf(path);
    std::string hint;
    while (const dirent* entry = readdir(folder.get()))
        if (sameIgnoringCase(wanted, entry->d_name) && wanted != entry->d_name) {
            hint = " (there is " + shownPath(entry->d_name) + "; the name is " + shownPath(wanted) + ")";
            break;
        }
    return hint;
}

std::string mapProblem(const MappedTableFile& mapped, const std::string& path) {
    switch (mapped.problem) {
    case TableFileProblem::noFolder: return shownPath(folderOf(path)) + ": no such folder";
    case TableFileProblem::notAFolder: return shownPath(folderOf(path)) + ": not a folder";
    case TableFileProblem::noFile: return shownPath(path) + ": no such file" + otherCaseHint(path);
    case TableFileProblem::notRegularFile: return shownPath(path) + ": not a regular file";
    case TableFileProblem::empty: return shownPath(path) + ": empty";
    case TableFileProblem::unreadable: return shownPath(path) + ": cannot read: " + std::strerror(mapped.error);
    case TableFileProblem::none: break;
    }
    return {};
}

// A file whose record names block hashes this tool cannot check.
static std::string unreadSchemeProblem(const std::string& path, const std::string& scheme) {
    return shownPath(path) + ": " + tableRecordFileName + " holds block hashes of a kind this soi-table does not read (" +
           scheme + ")";
}

// What stands between a mapped file and its use: the record's size and its
// kind of block hashes, and the block file, which holds the table to its
// hashes whether or not a record lists it.
std::string recordProblem(OpenedTable& opened, const std::string& folder) {
    const std::uint64_t size = opened.table.recordCount * opened.table.recordSize;
    if (opened.entry != nullptr) {
        const RecordedTable& entry = *opened.entry;
        if (size != entry.table.size)
            return shownPath(opened.path) + ": size " + std::to_string(size) + ", but the build wrote " +
                   std::to_string(entry.table.size) + " bytes (" + tableRecordFileName + ")";
        if (entry.blockScheme != blockScheme()) return unreadSchemeProblem(opened.path, entry.blockScheme);
    }
    const std::string blockFile = opened.entry != nullptr ? opened.entry->blockFile : blockFileName(nameOf(opened.path));
    const std::string blockPath = folder + "/" + blockFile;
    // Mapped rather than read: a lookup reads a few dozen of its hashes,
    // spread over the file, a system call each when read.
    const MappedTableFile hashes = mapTableFile(blockPath.c_str());
    if (opened.entry == nullptr && hashes.problem == TableFileProblem::noFile) return {};
    const std::uint64_t blockCount = (size + tableBlockSize - 1) / tableBlockSize;
    if (hashes.bytes == nullptr || hashes.size != blockCount * blockHashSize)
        return shownPath(opened.path) + ": damaged: its block hashes " + shownPath(blockPath) +
               " are missing or of another size";
    opened.blockFile = blockFile;
    opened.blockHashes = hashes.bytes;
    opened.blocks.assign(blockCount, BlockState::unknown);
    return {};
}

TableOpening openTable(const TaxYear& year, const std::string& path, const std::string& folder) {
    for (OpenedTable& opened : openedTables)
        if (opened.path == path && opened.year.year == year.year) return {&opened.table, {}};
    const MappedTableFile mapped = mapTableFile(path.c_str());
    if (mapped.bytes == nullptr) return {nullptr, mapProblem(mapped, path)};

    OpenedTable& opened = openedTables.emplace_back(year);
    opened.path = path;
    describeTableBytes(opened.table, mapped.bytes, mapped.size);
    TableOpening opening{&opened.table, {}};
    if (opened.table.recordCount == 0) {
        opening.problem = shownPath(path) + ": size " + std::to_string(mapped.size) + " is not a whole number of " +
                          std::to_string(opened.table.recordSize) + "-byte records";
    } else {
        opened.record = readTableRecord(folder);
        opened.entry = recordedTable(opened.record, nameOf(path));
        if (opened.entry != nullptr && opened.entry->year != year.year) opened.entry = nullptr;
        opened.year.origin = tableOrigin(vouchedOrigin(opened.record, opened.entry));
        opening.problem = opened.record.problem.empty() ? recordProblem(opened, folder) : opened.record.problem;
    }
    if (!opening.problem.empty()) {
        openedTables.pop_back();
        opening.table = nullptr;
    }
    return opening;
}

// Settles one block against its stored hash; the first damage found is the
// one the message names.
bool blockMatches(OpenedTable& opened, std::uint64_t block) {
    const std::uint64_t size = opened.table.recordCount * opened.table.recordSize;
    const std::uint64_t start = block * tableBlockSize;
    const std::uint64_t length = std::min(tableBlockSize, size - start);
    const bool intact =
        readUint64LE(opened.blockHashes + block * blockHashSize) == blockHash(opened.table.records + start, length);
    opened.blocks[block] = intact ? BlockState::intact : BlockState::damaged;
    if (!intact && opened.damage.empty())
        opened.damage = shownPath(opened.path) + ": damaged: bytes " + std::to_string(start) + " to " +
                        std::to_string(start + length - 1) + " do not match their hashes in " +
                        shownPath(opened.blockFile);
    return intact;
}

// A range this long is a piece of a walk, which goes on in order from there.
constexpr std::uint64_t walkedRange = 64 * 1024;

// The blocks after a walk's first piece hashed on a second thread as it
// goes. A block that does not match is settled again here, where the damage
// is named.
void startAhead(OpenedTable& opened, std::uint64_t from) {
    if (opened.ahead != nullptr || from >= opened.blocks.size()) return;
    opened.ahead = std::make_unique<BlocksAhead>(opened.table.records, opened.table.recordCount * opened.table.recordSize,
                                                 from, opened.blocks.size() - from, opened.blockHashes);
}

bool settledAhead(OpenedTable& opened, std::uint64_t block) {
    if (opened.ahead == nullptr || !opened.ahead->covers(block) || !opened.ahead->intact(block)) return false;
    opened.blocks[block] = BlockState::intact;
    return true;
}

bool blockIntact(OpenedTable& opened, std::uint64_t block) {
    if (opened.blocks[block] != BlockState::unknown) return opened.blocks[block] == BlockState::intact;
    return settledAhead(opened, block) || blockMatches(opened, block);
}

bool bytesIntact(OpenedTable& opened, std::uint64_t offset, std::uint64_t size) {
    if (opened.blockHashes == nullptr || size == 0) return true;
    const std::uint64_t tableSize = opened.table.recordCount * opened.table.recordSize;
    if (offset > tableSize || size > tableSize - offset) return false;
    const std::uint64_t first = offset / tableBlockSize;
    const std::uint64_t last = (offset + size - 1) / tableBlockSize;
    if (first == last) return blockIntact(opened, first);
    if (size >= walkedRange) startAhead(opened, last + 1);
    for (std::uint64_t block = first; block <= last; ++block)
        if (!blockIntact(opened, block)) return false;
    return true;
}

}  // namespace

TableOpening openYearTable(const TaxYear& year, const std::string& folder) {
    const auto pathIn = [&](const std::string& in) {
        return (std::filesystem::path(in) / tableFileName(year)).lexically_normal().string();
    };
    if (!folder.empty()) return openTable(year, pathIn(folder), folder);
    const std::string builtFolder = defaultTableFolder();
    TableOpening opening = openTable(year, pathIn(builtFolder), builtFolder);
    const std::string shownFolder = shownPath(builtFolder);
    if (opening.table == nullptr && opening.problem.rfind(shownFolder + ":", 0) == 0)
        opening.problem = "no tables in " + shownFolder + ", the build's folder beside this soi-table (" +
                          opening.problem.substr(shownFolder.size() + 2) + "); name their folder with --tables";
    return opening;
}

TableOpening openTableFile(const TaxYear& year, const std::string& path) {
    return openTable(year, path, folderOf(path));
}

bool tableBytesIntact(const TaxYearTable& table, std::uint64_t offset, std::uint64_t size) {
    OpenedTable* opened = openedFor(table);
    return opened == nullptr || bytesIntact(*opened, offset, size);
}

bool wholeTableIntact(const TaxYearTable& table) {
    OpenedTable* opened = openedFor(table);
    if (opened == nullptr || opened->blockHashes == nullptr) return true;
    for (std::uint64_t block = 0; block < opened->blocks.size(); ++block)
        if (!blockIntact(*opened, block)) return false;
    return true;
}

RecordValues findIntactRecord(const TaxYearTable& table, const char16_t* abbreviation, std::int32_t zip,
                              std::int32_t band, bool& intact) {
    intact = true;
    if (table.recordCount == 0) return nullptr;
    OpenedTable* opened = openedFor(table);
    const RecordKey target = makeRecordKey(abbreviation[0], abbreviation[1], zip, band);
    const std::uint64_t recordSize = table.recordSize;
    const auto verifiedKey = [&](std::uint64_t i, RecordKey& key) {
        if (opened != nullptr && !bytesIntact(*opened, i * recordSize + recordKeyField.offset, recordKeyField.size))
            return false;
        key = readRecordKey(table.records + i * recordSize);
        return true;
    };
    // In a sorted table every key lies between the first and the last, and
    // every probe between the nearest ones below and above the target so
    // far; a key that does not is out of order, such as a stretch of
    // foreign bytes would give.
    const std::uint64_t last = table.recordCount - 1;
    RecordKey below = 0, above = 0;
    if (!verifiedKey(0, below) || !verifiedKey(last, above)) {
        intact = false;
        return nullptr;
    }
    bool haveBelow = false, haveAbove = false;
    std::uint64_t brokenAt = 0;
    const RecordKey first = below, final = above;
    const std::uint64_t found = searchRecordKeys(table.recordCount, target, [&](std::uint64_t i) -> RecordKey {
        RecordKey key = 0;
        if (!intact) return target;
        if (!verifiedKey(i, key)) {
            intact = false;
            return target;
        }
        const bool ordered = (i == 0 || key > first) && (i == last || key < final) &&
                             (!haveBelow || key > below) && (!haveAbove || key < above);
        if (!ordered) {
            intact = false;
            brokenAt = i;
            return target;
        }
        if (key < target) {
            haveBelow = true;
            below = key;
        } else if (key > target) {
            haveAbove = true;
            above = key;
        }
        return key;
    });
    if (!intact) {
        if (opened != nullptr && opened->damage.empty())
            opened->damage =
                shownPath(opened->path) + ": damaged: its keys are out of order at record " + std::to_string(brokenAt);
        return nullptr;
    }
    if (found == table.recordCount) return nullptr;
    if (opened != nullptr && !bytesIntact(*opened, found * recordSize, recordSize)) {
        intact = false;
        return nullptr;
    }
    return recordValuesOf(table.records + found * recordSize);
}

bool placeLookupsIntact(const TaxYearTable& table, const char16_t* abbreviation, std::int32_t zip) {
    for (std::int32_t band = 1; band <= bandCount; ++band) {
        bool intact = true;
        findIntactRecord(table, abbreviation, zip, band, intact);
        if (!intact) return false;
    }
    return true;
}

ColumnFile* tableColumnFile(const TaxYearTable& table) {
    OpenedTable* opened = openedFor(table);
    if (opened == nullptr || opened->entry == nullptr || !opened->entry->hasColumns) return nullptr;
    if (!opened->columnsOpened) {
        opened->columnsOpened = true;
        const RecordedTable& entry = *opened->entry;
        auto columns = std::make_unique<ColumnFile>();
        const std::string path = (std::filesystem::path(folderOf(opened->path)) / entry.columns.name).string();
        if (entry.columnScheme != blockScheme()) {
            columns->damage = unreadSchemeProblem(path, entry.columnScheme);
            opened->columns = std::move(columns);
        } else if (openColumnFile(path, table, entry.columns.size, entry.table.sha256, *columns) !=
                   ColumnOpening::missing) {
            opened->columns = std::move(columns);
        }
    }
    return opened->columns.get();
}

std::string tableDamage(const TaxYearTable& table) {
    const OpenedTable* opened = openedFor(table);
    if (opened == nullptr) return {};
    if (opened->damage.empty() && opened->columns != nullptr && !opened->columns->damage.empty())
        return opened->columns->damage;
    return opened->damage.empty() ? shownPath(opened->path) + ": damaged" : opened->damage;
}

const RecordedTable* tableRecordEntry(const TaxYearTable& table) {
    const OpenedTable* opened = openedFor(table);
    return opened != nullptr ? opened->entry : nullptr;
}

const std::string& tableBlockFile(const TaxYearTable& table) {
    static const std::string none;
    const OpenedTable* opened = openedFor(table);
    return opened != nullptr ? opened->blockFile : none;
}

const std::string& tablePath(const TaxYearTable& table) {
    static const std::string none;
    const OpenedTable* opened = openedFor(table);
    return opened != nullptr ? opened->path : none;
}

TableSource tableSource(const TaxYearTable& table) {
    const OpenedTable* opened = openedFor(table);
    if (opened == nullptr) return {sourceFlag(RecordedOrigin::synthetic), {}, {}};
    return {sourceFlag(vouchedOrigin(opened->record, opened->entry)), opened->path, opened->entry != nullptr ? opened->entry->table.sha256 : ""};
}

std::string defaultTableFolder() {
    char path[PATH_MAX + 1] = {};
    const ssize_t length = readlink("/proc/self/exe", path, PATH_MAX);
    if (length <= 0) return {};
    std::string folder(path, std::size_t(length));
    folder.erase(folder.rfind('/') + 1);
    return std::filesystem::path(folder + FW_TABLE_DIR_FROM_TOOL).lexically_normal().string();
}
