// The years table of the unverified test build: the built-in years, the
// oldest as if converted from its published file and every later one as if
// from a file that did not match, linked in place of the library's
// taxYears(). The tables embedded are the built ones.
#include <vector>

#include "data/tax_years.h"

std::span<const TaxYear> taxYears() {
    static const std::vector<TaxYear> years = [] {
        std::vector<TaxYear> all(builtInTaxYears().begin(), builtInTaxYears().end());
        for (TaxYear& year : all) year.origin = TableOrigin::publishedUnverified;
        all.front().origin = TableOrigin::published;
        return all;
    }();
    return years;
}
