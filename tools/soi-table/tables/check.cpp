#include "tables/check.h"

#include <cinttypes>
#include <cstdio>

#include "tables/check_figures.h"
#include "tables/check_rules.h"
#include "data/table_format.h"
#include "output/shown_text.h"
#include "tables/table_files.h"
#include "convert/table_layout.h"
#include "tables/table_record_check.h"
#include "output/exit_status.h"

int runCheck(int year, const char* tablePath) {
    const TableOpening opening = openTableFile(*findTaxYear(year), tablePath);
    if (opening.table == nullptr) {
        std::fprintf(stderr, "%s\n", opening.problem.c_str());
        return dataSaysNoStatus;
    }
    const TaxYearTable& table = *opening.table;
    // Held to its record first: a table that is not the one the build made
    // has no figures worth printing.
    bool intact = true;
    const std::string checksum = checkTableRecord(table, intact);
    if (!intact) return dataSaysNoStatus;
    const int rules =
        checkTableBytes(year, shownPath(tablePath).c_str(), table.records, table.recordCount * table.recordSize);
    if (rules == 0) std::printf("%s\n", checksum.c_str());
    return rules;
}

int checkTableBytes(int year, const char* tablePath, const unsigned char* bytes, std::uint64_t size) {
    TaxYearTable table = tableLayout(year);
    describeTableBytes(table, bytes, size);
    if (table.recordCount == 0) {
        std::fprintf(stderr, "%s: size %" PRIu64 " is not a whole number of %" PRIu64 "-byte records\n", tablePath, size,
                     table.recordSize);
        return dataSaysNoStatus;
    }

    TableRules rules;
    TableFigures figures = startTableFigures(table);
    // A place closes when the next one's first record comes.
    TablePlace place;
    bool inPlace = false;
    for (std::uint64_t r = 0; r < table.recordCount; ++r) {
        const unsigned char* record = table.records + r * table.recordSize;
        const RecordKey key = readRecordKey(record);
        const DecodedKey k = decodeRecordKey(key);
        const int state = keyOrderStateIndex(k);
        checkRecordKey(rules, r, key, k, state);
        if (!inPlace || state != place.state || k.zip != place.zip) {
            if (inPlace) countPlace(figures, place);
            place = {state, k.zip, 0, r};
            inPlace = true;
            checkPlaceStart(rules, place);
        }
        place.bands |= bandBit(k.band);
        countRecordValues(figures, table, recordValuesOf(record));
    }
    countPlace(figures, place);

    printTableFigures(figures, table, size);
    return reportTableRules(rules, tablePath);
}
