#include "year_argument.h"

#include <cstdlib>

#include "data/tax_years.h"

int knownYear(const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0') return 0;
    const TaxYear* found = findTaxYear(static_cast<int>(value));
    return found != nullptr && found->year == value ? found->year : 0;
}

std::string knownYearsText() {
    std::string years;
    for (const TaxYear& known : taxYears()) years += (years.empty() ? "" : ", ") + std::to_string(known.year);
    return years;
}
