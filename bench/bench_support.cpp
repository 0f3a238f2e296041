#include "bench_support.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "compare/state_table.h"

bool openBenchTables() {
    const char* fromEnvironment = std::getenv("FW_TABLE_DIR");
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
    int index = -1;
    for (std::size_t i = 0; i < stateCount; ++i)
        if (std::u16string_view(stateTable[i].abbreviation) == std::u16string_view(abbreviation, 2)) index = int(i);
    std::u16string zipText;
    if (zip != 0)
        for (std::int32_t rest = zip, digit = 0; digit < 5; ++digit, rest /= 10)
            zipText.insert(zipText.begin(), char16_t(u'0' + rest % 10));
    return validatePlace(index, zipText);
}

std::string utf8(const std::u16string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t code = text[i];
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00u);
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | code >> 6);
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | code >> 12);
            out += char(0x80 | (code >> 6 & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | code >> 18);
            out += char(0x80 | (code >> 12 & 0x3F));
            out += char(0x80 | (code >> 6 & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }
    return out;
}
