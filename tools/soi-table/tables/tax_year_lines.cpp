#include "tables/tax_year_lines.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "data/tax_years.h"
#include "output/plain_output.h"

// The field's text by its name, so that the order is the names' alone.
static std::string fieldText(const TaxYear& year, std::string_view field) {
    if (field == "year") return std::to_string(year.year);
    if (field == "resource") return std::to_string(year.resourceId);
    if (field == "measures") return std::to_string(year.measureCount);
    if (field == "published") return year.publishedFile;
    if (field == "table") return tableFileName(year);
    if (field == "published-size") return std::to_string(year.published.size);
    if (field == "published-sha256") return year.published.sha256 != nullptr ? year.published.sha256 : "";
    if (field == "published-rows") return std::to_string(year.published.dataRows);
    return plainNumber(year.consumerPriceIndex);
}

void printTaxYearLines() {
    for (const TaxYear& year : taxYears()) {
        const char* between = "";
        for (const char* field : taxYearLineFields) {
            std::printf("%s%s", between, fieldText(year, field).c_str());
            between = "\t";
        }
        std::printf("\n");
    }
}
