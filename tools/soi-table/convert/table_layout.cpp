#include "convert/table_layout.h"

#include <cstring>

TaxYearTable tableLayout(int year) { return unloadedTable(*findTaxYear(year)); }

std::int64_t catalogueIndex(const TaxYearTable& layout, const char* code) {
    return findMeasureCodeText(layout.measures, layout.measureCount, code);
}

std::string codeText(const MeasureDef& m) { return measureCodeText(m); }
