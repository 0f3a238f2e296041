#include "tables/table_record_verbs.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "convert/convert.h"
#include "tables/column_file.h"
#include "data/table_file_map.h"
#include "data/tax_year_table.h"
#include "tables/file_digest.h"
#include "output/shown_text.h"
#include "tables/table_files.h"
#include "tables/table_record.h"
#include "output/whole_file.h"
#include "grammar/verb_options.h"
#include "output/exit_status.h"

// The environment variable that converts a file that is not the published
// one all the same; the table build and tools/fetch-published.sh read it.
static constexpr char acceptUnverified[] = "FW_ACCEPT_UNVERIFIED";

int runVerifyPublished(const TaxYear& year, const char* path) {
    std::string sha256;
    std::uint64_t size = 0;
    const std::string shown = shownInputPath(path);
    if (!sha256OfFile(path, sha256, size)) {
        std::fprintf(stderr, "%s: cannot read: %s\n", shown.c_str(), std::strerror(errno));
        return dataSaysNoStatus;
    }
    const PublishedFile& published = year.published;
    if (isPublishedFile(year, size, sha256)) {
        std::printf("%s: the published %s of %d, %llu bytes, SHA-256 %s\n", shown.c_str(), year.publishedFile, year.year,
                    static_cast<unsigned long long>(size), sha256.c_str());
        return 0;
    }
    std::string expected = std::string("SHA-256 ") + (published.sha256 != nullptr ? published.sha256 : "unknown");
    if (published.size != 0) expected += " and " + std::to_string(published.size) + " bytes";
    std::fprintf(stderr,
                 "%s is not the published %s of %d: it has SHA-256 %s and %llu bytes, the published file %s. "
                 "Remove it to build stand-in tables, or set %s=1 to convert it anyway as published, unverified.\n",
                 shown.c_str(), year.publishedFile, year.year, sha256.c_str(), static_cast<unsigned long long>(size),
                 expected.c_str(), acceptUnverified);
    return dataSaysNoStatus;
}

static std::vector<unsigned char> blockHashes(const unsigned char* bytes, std::uint64_t size) {
    std::vector<unsigned char> hashes;
    hashes.resize(std::size_t((size + tableBlockSize - 1) / tableBlockSize * blockHashSize));
    for (std::uint64_t start = 0, i = 0; start < size; start += tableBlockSize, ++i)
        writeUint64LE(&hashes[std::size_t(i * blockHashSize)],
                      blockHash(bytes + start, std::min(tableBlockSize, size - start)));
    return hashes;
}

// The column form made from the very bytes just recorded, so that the
// record vouches for it as it does for the table.
static bool writeColumnFile(const TaxYearTable& table, const std::string& folder, RecordedTable& entry) {
    const std::vector<unsigned char> columns = deriveColumnFile(table, entry.table.sha256);
    entry.hasColumns = true;
    entry.columns.name = columnFileName(entry.table.name);
    entry.columns.size = columns.size();
    entry.columns.sha256 = sha256Hex(columns.data(), columns.size());
    entry.columnScheme = blockScheme();
    return writeWholeFileUnlessSame(folder + "/" + entry.columns.name, columns.data(), columns.size());
}

// Whether the CSV converts to the very bytes of the table, compared as they
// come; false after one message naming the CSV.
static bool convertsToTable(const TaxYear& year, const std::string& csv, const std::string& tablePath,
                            const unsigned char* table, std::uint64_t tableSize) {
    std::uint64_t at = 0;
    bool same = true;
    const bool converted = convertCsv(year.year, csv.c_str(), [&](const unsigned char* bytes, std::size_t size) {
        same = same && size <= tableSize - at && std::memcmp(table + at, bytes, size) == 0;
        at += size;
        return true;
    });
    if (!converted) return false;
    if (same && at == tableSize) return true;
    std::fprintf(stderr, "%s: does not convert to %s (%llu bytes from it, %llu in the table); convert it again\n",
                 shownPath(csv).c_str(), shownPath(tablePath).c_str(), static_cast<unsigned long long>(at),
                 static_cast<unsigned long long>(tableSize));
    return false;
}

// The entry of one year's table in folder, with its block file written; with
// publishedFolder, the file there it was converted from, proven by
// converting it again. False after one message.
static bool recordYear(const TaxYear& year, const std::string& folder, const char* publishedFolder,
                       RecordedTable& entry) {
    entry.year = year.year;
    entry.table.name = tableFileName(year);
    const std::string path = folder + "/" + entry.table.name;
    const MappedTableFile mapped = mapTableFile(path.c_str());
    TaxYearTable table = unloadedTable(year);
    describeTableBytes(table, mapped.bytes, mapped.size);
    if (table.recordCount == 0) {
        std::fprintf(stderr, "%s: no table of %d to record\n", shownPath(path).c_str(), year.year);
        return false;
    }
    entry.table.size = mapped.size;
    entry.table.sha256 = sha256Hex(mapped.bytes, mapped.size);
    entry.blockFile = blockFileName(entry.table.name);
    entry.blockScheme = blockScheme();
    if (publishedFolder != nullptr) {
        const std::string csv = std::string(publishedFolder) + "/" + year.publishedFile;
        entry.hasSource = true;
        entry.source.name = year.publishedFile;
        if (!sha256OfFile(csv.c_str(), entry.source.sha256, entry.source.size)) {
            std::fprintf(stderr, "%s: cannot read: %s\n", shownPath(csv).c_str(), std::strerror(errno));
            return false;
        }
        if (isPublishedFile(year, entry.source.size, entry.source.sha256) && year.published.dataRows != 0 &&
            table.recordCount != year.published.dataRows) {
            std::fprintf(stderr, "%s: %llu records from the %llu data rows of the published %s\n", shownPath(path).c_str(),
                         static_cast<unsigned long long>(table.recordCount),
                         static_cast<unsigned long long>(year.published.dataRows), year.publishedFile);
            return false;
        }
        if (!convertsToTable(year, csv, path, mapped.bytes, mapped.size)) return false;
    }
    const std::vector<unsigned char> hashes = blockHashes(mapped.bytes, mapped.size);
    return writeWholeFileUnlessSame(folder + "/" + entry.blockFile, hashes.data(), hashes.size()) &&
           writeColumnFile(table, folder, entry);
}

int runRecordTables(const std::string& folder, const char* publishedFolder, const TaxYear* onlyYear) {
    TableRecord record;
    if (onlyYear != nullptr) {
        record = readTableRecord(folder);
        if (!record.problem.empty()) {
            std::fprintf(stderr, "%s; record every table again without --year\n", record.problem.c_str());
            return dataSaysNoStatus;
        }
    }
    for (const TaxYear& year : taxYears()) {
        if (onlyYear != nullptr && year.year != onlyYear->year) continue;
        RecordedTable entry;
        if (!recordYear(year, folder, publishedFolder, entry)) return dataSaysNoStatus;
        putRecordedTable(record, entry);
    }
    return writeTableRecord(folder, record) ? 0 : dataSaysNoStatus;
}

// The record in folder, or false after one message when it is missing or
// damaged.
static bool readSoundRecord(const std::string& folder, TableRecord& record) {
    record = readTableRecord(folder);
    if (!record.present)
        std::fprintf(stderr, "%s: no record of the tables there\n",
                     shownPath(folder + "/" + tableRecordFileName).c_str());
    else if (!record.problem.empty())
        std::fprintf(stderr, "%s\n", record.problem.c_str());
    return record.present && record.problem.empty();
}

int runRecordCommit(const std::string& folder, const std::string& commit) {
    TableRecord record;
    if (!readSoundRecord(folder, record)) return dataSaysNoStatus;
    record.commit = commit;
    return writeTableRecord(folder, record) ? 0 : dataSaysNoStatus;
}

// "22zpallagi.csv (216173999 bytes, SHA-256 …), 23zpallagi.csv (…)"
static std::string sourceFiles(const TableRecord& record) {
    std::string text;
    for (const RecordedTable& table : record.tables) {
        if (!table.hasSource) continue;
        if (!text.empty()) text += ", ";
        text += table.source.name + " (" + std::to_string(table.source.size) + " bytes, SHA-256 " +
                table.source.sha256 + ")";
    }
    return text;
}

int runTableSource(const std::string& folder) {
    TableRecord record;
    if (!readSoundRecord(folder, record)) return dataSaysNoStatus;
    const std::string path = folder + "/" + tableRecordFileName;
    const RecordedOrigin vouched = record.origin;
    const bool standIn = tableOrigin(vouched) == TableOrigin::standIn;
    const std::string origin = sourceFlag(vouched);
    const std::string comments =
        standIn ? "Tables: synthetic stand-ins, not IRS figures" : "Tables: " + origin + ": " + sourceFiles(record);
    std::string tables;
    for (const RecordedTable& table : record.tables) tables += (tables.empty() ? "" : " ") + table.table.name;
    std::printf("origin\t%s\nstand-in\t%d\nrelease-suffix\t%s\ncomments\t%s\ntables\t%s\nrecord\t%s\n",
                origin.c_str(), standIn ? 1 : 0, releaseSuffix(vouched), comments.c_str(), tables.c_str(),
                path.c_str());
    const auto fileLine = [](const char* tag, const RecordedFile& file, const std::string& beside) {
        std::printf("%s\t%s\t%llu\t%s%s\n", tag, file.name.c_str(), static_cast<unsigned long long>(file.size),
                    file.sha256.c_str(), beside.c_str());
    };
    for (const RecordedTable& table : record.tables) {
        std::printf("origin-%d\t%s\n", table.year, sourceFlag(vouchedOrigin(record, &table)));
        fileLine("table", table.table, "\t" + table.blockFile);
        if (table.hasSource) fileLine("published", table.source, "");
        if (table.hasColumns) fileLine("columns", table.columns, "");
    }
    return 0;
}

static std::string tablesFolder(const VerbArguments& arguments) {
    return arguments.tables.empty() ? defaultTableFolder() : arguments.tables;
}

int runVerifyVerb(const VerbArguments& arguments) {
    return runVerifyPublished(*arguments.year, arguments.operands[0].text.c_str());
}

int runRecordVerb(const VerbArguments& arguments) {
    if (!arguments.commit.empty()) return runRecordCommit(tablesFolder(arguments), arguments.commit);
    return runRecordTables(tablesFolder(arguments),
                           arguments.operands.empty() ? nullptr : arguments.operands[0].text.c_str(),
                           arguments.yearGiven ? arguments.year : nullptr);
}

int runSourceVerb(const VerbArguments& arguments) { return runTableSource(tablesFolder(arguments)); }
