#include "table_record_check.h"

#include <cstdio>

#include "file_digest.h"
#include "shown_text.h"
#include "table_files.h"

std::string checkTableRecord(const TaxYearTable& table, bool& intact) {
    intact = true;
    const RecordedTable* entry = tableRecordEntry(table);
    if (entry == nullptr)
        return std::string("checksum: no record beside the file to hold it to (") + tableRecordFileName + ")";
    const std::string sha256 = sha256Hex(table.records, table.recordCount * table.recordSize);
    if (sha256 != entry->table.sha256) {
        std::fprintf(stderr, "%s: SHA-256 %s, but %s records %s\n", shownPath(tablePath(table)).c_str(), sha256.c_str(),
                     tableRecordFileName, entry->table.sha256.c_str());
        intact = false;
    } else if (!wholeTableIntact(table)) {
        std::fprintf(stderr, "%s\n", tableDamage(table).c_str());
        intact = false;
    }
    return "checksum: SHA-256 " + sha256 + ", as " + tableRecordFileName + " records it";
}
