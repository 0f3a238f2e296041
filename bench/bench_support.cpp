/*
 * Sets up what the benchmarks run on. openBenchTables names a table file for each tax year and
 * then reads each year back as the test that it loaded; it has to run before code that reads a
 * table. The other two functions turn a measure code, or a state and ZIP number, into the position
 * and place that a comparison takes.
 */
#include "bench_support.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "compare/state_table.h"

bool openBenchTables() {
    const char* fromEnvironment = std::getenv("FW_TABLE_DIR");
    // A variable that is set but empty counts as unset.
    const std::string directory = fromEnvironment != nullptr && *fromEnvironment != '\0' ? fromEnvironment
                                                                                        : FW_BENCH_TABLE_DIR;
    const auto pathOf = [&](const TaxYear& year) { return directory + "/" + tableFileName(year); };
    // Every file is named before the first lookup, which loads all years at once.
    for (const TaxYear& year : taxYears()) useTaxYearTableFile(year.year, pathOf(year).c_str());
    bool available = true;
    for (const TaxYear& year : taxYears()) {
        if (taxYearTable(year.year).recordCount == 0) {
            std::fprintf(stderr, "table unavailable: %s\n", pathOf(year).c_str());
            available = false;
        }
    }
    return available;
}

int measurePosition(const TaxYearTable& table, const char16_t* code) {
    return static_cast<int>(findMeasureCode(table.measures, table.measureCount, code));
}

PlaceSelection benchPlace(const char16_t* abbreviation, std::int32_t zip) {
    std::u16string zipText;
    // Digits are put in front, last one first, always five: 501 becomes 00501.
    if (zip != 0)
        for (std::int32_t rest = zip, digit = 0; digit < 5; ++digit, rest /= 10)
            zipText.insert(zipText.begin(), char16_t(u'0' + rest % 10));
    // Two units: a decoded key's letters carry no NUL.
    return validatePlace(stateListIndex(std::u16string_view(abbreviation, 2)), zipText);
}
