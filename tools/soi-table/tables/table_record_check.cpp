#include "tables/table_record_check.h"

#include <cstdio>
#include <cstring>
#include <vector>
#include <filesystem>

#include "tables/file_digest.h"
#include "output/shown_text.h"
#include "tables/table_files.h"
#include "tables/column_file.h"
#include "data/table_file_map.h"

// The column form the record lists beside the table, made again from the
// table's verified bytes and compared with the file byte for byte: the proof
// that it derives from this table. One that is not there leaves the walks
// to read the records.
static std::string checkColumnForm(const TaxYearTable& table, const RecordedTable& entry, bool& intact) {
    const std::string path =
        (std::filesystem::path(tablePath(table)).parent_path() / entry.columns.name).lexically_normal().string();
    const MappedTableFile mapped = mapTableFile(path.c_str());
    if (mapped.problem == TableFileProblem::noFile)
        return "columns: " + shownPath(path) + " is not there; the walks read the table's records";
    const std::vector<unsigned char> derived = deriveColumnFile(table, entry.table.sha256);
    const std::string sha256 = mapped.bytes != nullptr ? sha256Hex(mapped.bytes, mapped.size) : std::string();
    if (sha256 != entry.columns.sha256 || mapped.size != derived.size() ||
        std::memcmp(mapped.bytes, derived.data(), derived.size()) != 0) {
        std::fprintf(stderr, "%s: not the column form of %s as %s records it (SHA-256 %s, recorded %s)\n",
                     shownPath(path).c_str(), shownPath(tablePath(table)).c_str(), tableRecordFileName,
                     sha256.empty() ? "unreadable" : sha256.c_str(), entry.columns.sha256.c_str());
        intact = false;
        return {};
    }
    return "columns: " + entry.columns.name + ", made from the table, SHA-256 " + sha256 + ", as " +
           tableRecordFileName + " records it";
}

std::string checkTableRecord(const TaxYearTable& table, bool& intact) {
    intact = true;
    const RecordedTable* entry = tableRecordEntry(table);
    const std::string& blockFile = tableBlockFile(table);
    std::string checksum;
    if (entry != nullptr) {
        const std::string sha256 = sha256Hex(table.records, table.recordCount * table.recordSize);
        if (sha256 != entry->table.sha256) {
            std::fprintf(stderr, "%s: SHA-256 %s, but %s records %s\n", shownPath(tablePath(table)).c_str(), sha256.c_str(),
                         tableRecordFileName, entry->table.sha256.c_str());
            intact = false;
            return {};
        }
        checksum = "checksum: SHA-256 " + sha256 + ", as " + tableRecordFileName + " records it";
        if (entry->hasColumns) {
            const std::string columns = checkColumnForm(table, *entry, intact);
            if (!intact) return {};
            checksum = columns + "\n" + checksum;
        }
    } else if (!blockFile.empty()) {
        checksum = "checksum: every block as " + blockFile + " holds it; no record beside the file to hold its SHA-256 to (" +
                   tableRecordFileName + ")";
    } else {
        checksum = std::string("checksum: neither a record nor block hashes beside the file to hold it to (") +
                   tableRecordFileName + ", " + blockFileName(std::filesystem::path(tablePath(table)).filename().string()) +
                   "); only its keys were held to their order";
    }
    if (!wholeTableIntact(table)) {
        std::fprintf(stderr, "%s\n", tableDamage(table).c_str());
        intact = false;
    }
    return checksum;
}
