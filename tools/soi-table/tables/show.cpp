#include "tables/show.h"

#include <cstdio>
#include <string>

#include "data/table_format.h"
#include "output/shown_text.h"
#include "tables/table_files.h"
#include "convert/table_layout.h"
#include "locale/utf8_text.h"
#include "output/exit_status.h"

enum ShowOperand : std::size_t { tableFile, state, zip, band, code };

int runShow(const VerbArguments& arguments) {
    const char* tablePath = arguments.operands[tableFile].text.c_str();
    const TableOpening opening = openTableFile(*arguments.year, tablePath);
    if (opening.table == nullptr) {
        std::fprintf(stderr, "soi-table: %s\n", opening.problem.c_str());
        return dataSaysNoStatus;
    }
    const TaxYearTable& table = *opening.table;
    const char16_t* abbreviation = arguments.operands[state].place.abbreviation;
    const std::int32_t zipNumber = arguments.operands[zip].number;
    const std::int32_t bandNumber = arguments.operands[band].number;
    bool intact = true;
    RecordValues values = findIntactRecord(table, abbreviation, zipNumber, bandNumber, intact);
    if (!intact) {
        std::fprintf(stderr, "soi-table: %s\n", tableDamage(table).c_str());
        return dataSaysNoStatus;
    }
    if (values == nullptr) {
        std::fprintf(stderr, "%s: no record for %s %05d band %d\n", shownPath(tablePath).c_str(),
                     utf8FromUtf16(abbreviation).c_str(), int(zipNumber), int(bandNumber));
        return dataSaysNoStatus;
    }
    if (arguments.operands.size() > code) {
        std::printf("%d\n", int(recordValue(values, std::uint64_t(arguments.operands[code].measureIndex))));
        return 0;
    }
    for (std::uint64_t i = 0; i < table.measureCount; ++i)
        std::printf("%s %d\n", codeText(table.measures[i]).c_str(), int(recordValue(values, i)));
    return 0;
}
