#include "convert/table_layout.h"

#include <cstring>

TaxYearTable tableLayout(int year) { return unloadedTable(*findTaxYear(year)); }

std::int64_t catalogueIndex(const TaxYearTable& layout, const char* code) {
    std::u16string wide;
    for (const char* c = code; *c != 0; ++c) wide.push_back(char16_t(static_cast<unsigned char>(*c)));
    return findMeasureCode(layout.measures, layout.measureCount, wide);
}

std::string codeText(const MeasureDef& m) {
    std::string out;
    for (const char16_t* c = m.code; *c != 0; ++c) out.push_back(char(*c));
    return out;
}
