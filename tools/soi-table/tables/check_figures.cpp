#include "tables/check_figures.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "data/table_format.h"
#include "convert/table_layout.h"
#include "convert/table_rules.h"

static std::string placeText(int state, std::int32_t zip) {
    char text[16];
    std::snprintf(text, sizeof text, "%s %05d", keyOrderStates[state], int(zip));
    return text;
}

TableFigures startTableFigures(const TaxYearTable& table) {
    TableFigures figures;
    figures.negativeColumns.assign(table.measureCount, false);
    figures.wageReturnsColumn = catalogueIndex(table, "N00200");
    return figures;
}

void countRecordValues(TableFigures& f, const TaxYearTable& table, RecordValues values) {
    for (std::uint64_t i = 0; i < table.measureCount; ++i) {
        const std::int32_t v = recordValue(values, i);
        if (v < f.smallest.value) f.smallest = {v, i};
        if (v > f.largest.value) f.largest = {v, i};
        if (v < 0) f.negativeColumns[i] = true;
    }
    if (f.wageReturnsColumn >= 0 && recordValue(values, std::uint64_t(f.wageReturnsColumn)) == 0) ++f.withoutWageReturns;
}

void countPlace(TableFigures& f, const TablePlace& place) {
    if (place.state < 0) return;
    ++f.places;
    if (place.zip == stateTotalZip) {
        ++f.totals;
    } else if (place.zip == remainderZip) {
        ++f.remainders;
    } else {
        if (f.zips++ == 0) f.smallestZip = place.zip;
        f.smallestZip = std::min(f.smallestZip, place.zip);
        f.largestZip = std::max(f.largestZip, place.zip);
        int present = 0;
        for (int b = 1; b <= bandCount; ++b) present += (place.bands & bandBit(b)) != 0;
        f.lackingOne += present == bandCount - 1;
        f.lackingTwo += present == bandCount - 2;
        if (present < bandCount)
            f.lacking.push_back("lacking: " + placeText(place.state, place.zip) + " " + missingBandList(place.bands));
    }
}

void printTableFigures(const TableFigures& f, const TaxYearTable& table, std::uint64_t fileSize) {
    const RecordKey firstKey = readRecordKey(table.records);
    const RecordKey lastKey = readRecordKey(table.records + (table.recordCount - 1) * table.recordSize);
    std::printf("measures per record: %" PRIu64 "\n", table.measureCount);
    std::printf("record size: %" PRIu64 "\n", table.recordSize);
    std::printf("file size: %" PRIu64 "\n", fileSize);
    std::printf("records: %" PRIu64 "\n", table.recordCount);
    std::printf("places: %" PRIu64 "\n", f.places);
    std::printf("state-total places: %" PRIu64 "\n", f.totals);
    std::printf("remainder places: %" PRIu64 "\n", f.remainders);
    std::printf("zip places: %" PRIu64 "\n", f.zips);
    std::printf("zip places lacking one band: %" PRIu64 "\n", f.lackingOne);
    std::printf("zip places lacking two bands: %" PRIu64 "\n", f.lackingTwo);
    std::printf("smallest zip: %d\n", int(f.smallestZip));
    std::printf("largest zip: %d\n", int(f.largestZip));
    std::printf("smallest value: %d %s\n", int(f.smallest.value), codeText(table.measures[f.smallest.column]).c_str());
    std::printf("largest value: %d %s\n", int(f.largest.value), codeText(table.measures[f.largest.column]).c_str());
    std::printf("first key: %" PRIu64 "\n", firstKey);
    std::printf("last key: %" PRIu64 "\n", lastKey);
    std::string negatives;
    for (std::uint64_t i = 0; i < table.measureCount; ++i)
        if (f.negativeColumns[i]) {
            if (!negatives.empty()) negatives += ' ';
            negatives += codeText(table.measures[i]);
        }
    std::printf("negative value columns: %s\n", negatives.c_str());
    std::printf("records without wage returns: %" PRIu64 "\n", f.withoutWageReturns);
    for (const std::string& line : f.lacking) std::printf("%s\n", line.c_str());
}
