#include "tables/table_record_check.h"

#include <cstdio>
#include <filesystem>

#include "tables/file_digest.h"
#include "output/shown_text.h"
#include "tables/table_files.h"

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
