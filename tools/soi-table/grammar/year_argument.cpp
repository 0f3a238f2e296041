#include "grammar/year_argument.h"

#include <cstdint>
#include <string_view>

#include "output/ascii_text.h"
#include "data/tax_years.h"

int knownYear(const char* text) {
    std::int32_t value = 0;
    if (!readWholeNumber(text, 0, 9999, value)) return 0;
    const TaxYear* found = findTaxYear(value);
    return found != nullptr ? found->year : 0;
}

std::string knownYearsText() {
    std::string years;
    for (const TaxYear& known : taxYears()) years += (years.empty() ? "" : ", ") + std::to_string(known.year);
    return years;
}
