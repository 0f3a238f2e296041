// The years table of the three-years test build: the built-in years and a
// test year after them, linked in place of the library's taxYears().
#include <vector>

#include "data/tax_years.h"

// The latest built-in catalogue with one code that no other year has.
static const std::vector<MeasureDef>& testYearCatalogue() {
    static const std::vector<MeasureDef> catalogue = [] {
        const TaxYear& latest = builtInTaxYears().back();
        std::vector<MeasureDef> derived(latest.catalogue, latest.catalogue + latest.measureCount);
        derived[std::size_t(findMeasureCode(derived.data(), derived.size(), FW_TEST_YEAR_REPLACED_CODE))].code =
            FW_TEST_YEAR_NEW_CODE;
        return derived;
    }();
    return catalogue;
}

std::span<const TaxYear> taxYears() {
    static const std::vector<TaxYear> years = [] {
        std::vector<TaxYear> all(builtInTaxYears().begin(), builtInTaxYears().end());
        const std::vector<MeasureDef>& catalogue = testYearCatalogue();
        all.push_back({FW_TEST_YEAR, FW_TEST_YEAR, catalogue.data(), catalogue.size(), "", TableOrigin::standIn});
        return all;
    }();
    return years;
}
