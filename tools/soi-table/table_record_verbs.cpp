#include "table_record_verbs.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "data/table_file_map.h"
#include "data/tax_year_table.h"
#include "file_digest.h"
#include "shown_text.h"
#include "table_files.h"
#include "table_record.h"
#include "whole_file.h"
#include "verb_options.h"

// The environment variable that converts a file that is not the published
// one all the same; the table build and tools/fetch-published.sh read it.
static constexpr char acceptUnverified[] = "FW_ACCEPT_UNVERIFIED";

// A year without a known hash never matches, while a known size of 0 means unknown and is not
// compared.
static bool isPublishedFile(const TaxYear& year, std::uint64_t size, const std::string& sha256) {
    const PublishedFile& published = year.published;
    return published.sha256 != nullptr && sha256 == published.sha256 && (published.size == 0 || size == published.size);
}

int runVerifyPublished(const TaxYear& year, const char* path) {
    std::string sha256;
    std::uint64_t size = 0;
    const std::string shown = shownInputPath(path);
    if (!sha256OfFile(path, sha256, size)) {
        std::fprintf(stderr, "%s: cannot read: %s\n", shown.c_str(), std::strerror(errno));
        return 1;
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
    return 1;
}

static std::vector<unsigned char> blockHashes(const unsigned char* bytes, std::uint64_t size) {
    std::vector<unsigned char> hashes;
    // Rounds up so that a short last block gets a hash too: 10000 bytes make 3 blocks and 24 bytes
    // of hashes, the last one covering 1808 bytes.
    hashes.resize(std::size_t((size + tableBlockSize - 1) / tableBlockSize * blockHashSize));
    for (std::uint64_t start = 0, i = 0; start < size; start += tableBlockSize, ++i)
        writeUint64LE(&hashes[std::size_t(i * blockHashSize)],
                      blockHash(bytes + start, std::min(tableBlockSize, size - start)));
    return hashes;
}

// Rewritten only when they change, like the record itself.
static bool writeBlockFile(const std::string& path, const std::vector<unsigned char>& hashes) {
    const MappedTableFile existing = mapTableFile(path.c_str());
    // Sizes are compared first so that memcmp stays inside both buffers; a file that could not be
    // mapped falls through to writing.
    if (existing.bytes != nullptr && existing.size == hashes.size() &&
        std::memcmp(existing.bytes, hashes.data(), hashes.size()) == 0)
        return true;
    WholeFileWriter writer;
    return beginWholeFile(writer, path.c_str()) && appendToWholeFile(writer, hashes.data(), hashes.size()) &&
           finishWholeFile(writer);
}

int runRecordTables(const std::string& folder, const char* publishedFolder) {
    TableRecord record;
    record.origin = publishedFolder != nullptr ? RecordedOrigin::published : RecordedOrigin::synthetic;
    for (const TaxYear& year : taxYears()) {
        RecordedTable entry;
        entry.year = year.year;
        entry.table.name = tableFileName(year);
        const std::string path = folder + "/" + entry.table.name;
        const MappedTableFile mapped = mapTableFile(path.c_str());
        TaxYearTable table = unloadedTable(year);
        describeTableBytes(table, mapped.bytes, mapped.size);
        if (table.recordCount == 0) {
            std::fprintf(stderr, "%s: no table of %d to record\n", shownPath(path).c_str(), year.year);
            return 1;
        }
        entry.table.size = mapped.size;
        entry.table.sha256 = sha256Hex(mapped.bytes, mapped.size);
        entry.blockFile = blockFileName(entry.table.name);
        entry.blockScheme = blockScheme();
        if (!writeBlockFile(folder + "/" + entry.blockFile, blockHashes(mapped.bytes, mapped.size))) return 1;
        if (publishedFolder != nullptr) {
            const std::string csv = std::string(publishedFolder) + "/" + year.publishedFile;
            entry.hasSource = true;
            entry.source.name = year.publishedFile;
            if (!sha256OfFile(csv.c_str(), entry.source.sha256, entry.source.size)) {
                std::fprintf(stderr, "%s: cannot read: %s\n", shownPath(csv).c_str(), std::strerror(errno));
                return 1;
            }
            if (!isPublishedFile(year, entry.source.size, entry.source.sha256)) {
                record.origin = RecordedOrigin::publishedUnverified;
            } else if (year.published.dataRows != 0 && table.recordCount != year.published.dataRows) {
                std::fprintf(stderr, "%s: %llu records from the %llu data rows of the published %s\n",
                             shownPath(path).c_str(), static_cast<unsigned long long>(table.recordCount),
                             static_cast<unsigned long long>(year.published.dataRows), year.publishedFile);
                return 1;
            }
        }
        record.tables.push_back(entry);
    }
    return writeTableRecord(folder, record) ? 0 : 1;
}

// "22zpallagi.csv (216173999 bytes, SHA-256 …), 23zpallagi.csv (…)"
static std::string sourceFiles(const TableRecord& record) {
    // Tables without a source are passed over, and the comma goes in only once something has been
    // written, so the list never starts with one.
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
    const TableRecord record = readTableRecord(folder);
    const std::string path = folder + "/" + tableRecordFileName;
    if (!record.present) {
        std::fprintf(stderr, "%s: no record of the tables there\n", shownPath(path).c_str());
        return 1;
    }
    // A record of no table vouches for none.
    const RecordedOrigin vouched = vouchedOrigin(record, record.tables.empty() ? nullptr : &record.tables.front());
    const bool standIn = tableOrigin(vouched) == TableOrigin::standIn;
    const std::string origin = sourceFlag(vouched);
    const std::string comments =
        standIn ? "Tables: synthetic stand-ins, not IRS figures" : "Tables: " + origin + ": " + sourceFiles(record);
    std::string tables;
    for (const RecordedTable& table : record.tables) tables += (tables.empty() ? "" : " ") + table.table.name;
    std::printf("origin\t%s\nstand-in\t%d\ncomments\t%s\ntables\t%s\nrecord\t%s\n", origin.c_str(),
                standIn ? 1 : 0, comments.c_str(), tables.c_str(), path.c_str());
    const auto fileLine = [](const char* tag, const RecordedFile& file, const std::string& beside) {
        std::printf("%s\t%s\t%llu\t%s%s\n", tag, file.name.c_str(), static_cast<unsigned long long>(file.size),
                    file.sha256.c_str(), beside.c_str());
    };
    for (const RecordedTable& table : record.tables) {
        fileLine("table", table.table, "\t" + table.blockFile);
        if (table.hasSource) fileLine("published", table.source, "");
    }
    return 0;
}

static std::string tablesFolder(const VerbArguments& arguments) {
    return arguments.tables.empty() ? defaultTableFolder() : arguments.tables;
}

// Uses the year and the first operand unchecked, so argument parsing must have required both.
int runVerifyVerb(const VerbArguments& arguments) {
    return runVerifyPublished(*arguments.year, arguments.operands[0].text.c_str());
}

int runRecordVerb(const VerbArguments& arguments) {
    return runRecordTables(tablesFolder(arguments),
                           arguments.operands.empty() ? nullptr : arguments.operands[0].text.c_str());
}

int runSourceVerb(const VerbArguments& arguments) { return runTableSource(tablesFolder(arguments)); }
