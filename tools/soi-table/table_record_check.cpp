#include "table_record_check.h"

#include <cstdio>

#include "file_digest.h"
#include "table_files.h"

int checkTableRecord(const TaxYearTable& table) {
    const std::string& path = tablePath(table);
    const RecordedTable* entry = tableRecordEntry(table);
    if (entry == nullptr) {
        std::printf("checksum: no record beside the file to hold it to (%s)\n", tableRecordFileName);
        return 0;
    }
    const std::string sha256 = sha256Hex(table.records, table.recordCount * table.recordSize);
    if (sha256 != entry->table.sha256) {
        std::fprintf(stderr, "%s: SHA-256 %s, but %s records %s\n", path.c_str(), sha256.c_str(), tableRecordFileName,
                     entry->table.sha256.c_str());
        return 1;
    }
    if (!wholeTableIntact(table)) {
        std::fprintf(stderr, "%s\n", tableDamage(table).c_str());
        return 1;
    }
    std::printf("checksum: SHA-256 %s, as %s records it\n", sha256.c_str(), tableRecordFileName);
    return 0;
}
