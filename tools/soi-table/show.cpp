#include "show.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "data/table_file_map.h"
#include "data/table_format.h"
#include "table_layout.h"

static bool parseNumber(const char* text, long low, long high, std::int32_t& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (*text == 0 || *end != 0 || v < low || v > high) return false;
    out = std::int32_t(v);
    return true;
}

int runShow(int year, const char* tablePath, const char* state, const char* zip, const char* band, const char* code) {
    TaxYearTable table = tableLayout(year);
    std::int32_t zipNumber = 0, bandNumber = 0;
    if (state[0] == 0 || state[1] == 0 || state[2] != 0 || !parseNumber(zip, 0, zipNumberCount - 1, zipNumber) ||
        !parseNumber(band, 0, 9, bandNumber)) {
        std::fprintf(stderr, "soi-table show: expected a state abbreviation, a ZIP from 0 to 99999 and a band\n");
        return 1;
    }
    const std::int64_t column = code != nullptr ? catalogueIndex(table, code) : 0;
    if (column < 0) {
        std::fprintf(stderr, "soi-table show: %s is no measure code of %d\n", code, year);
        return 1;
    }
    std::uint64_t size = 0;
    const unsigned char* bytes = mapTableFile(tablePath, size);
    describeTableBytes(table, bytes, size);
    if (table.recordCount == 0) {
        std::fprintf(stderr, "%s: not a readable table of %d\n", tablePath, year);
        return 1;
    }
    const char16_t abbreviation[2] = {char16_t(static_cast<unsigned char>(state[0])),
                                      char16_t(static_cast<unsigned char>(state[1]))};
    RecordValues values = findRecord(table, abbreviation, zipNumber, bandNumber);
    if (values == nullptr) {
        std::fprintf(stderr, "%s: no record for %s %05d band %d\n", tablePath, state, int(zipNumber), int(bandNumber));
        return 1;
    }
    if (code != nullptr) {
        std::printf("%d\n", int(recordValue(values, std::uint64_t(column))));
        return 0;
    }
    for (std::uint64_t i = 0; i < table.measureCount; ++i)
        std::printf("%s %d\n", codeText(table.measures[i]).c_str(), int(recordValue(values, i)));
    return 0;
}
