#include "table_layout.h"

#include <cstring>

const char stateAbbreviations[stateListSize][3] = {
    "AK", "AL", "AR", "AZ", "CA", "CO", "CT", "DC", "DE", "FL", "GA", "HI", "IA", "ID", "IL", "IN", "KS",
    "KY", "LA", "MA", "MD", "ME", "MI", "MN", "MO", "MS", "MT", "NC", "ND", "NE", "NH", "NJ", "NM", "NV",
    "NY", "OH", "OK", "OR", "PA", "RI", "SC", "SD", "TN", "TX", "UT", "VA", "VT", "WA", "WI", "WV", "WY",
};

int stateIndex(char c0, char c1) {
    for (int i = 0; i < stateListSize; ++i)
        if (stateAbbreviations[i][0] == c0 && stateAbbreviations[i][1] == c1) return i;
    return -1;
}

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
