#include "data/tax_years.h"

// Alone in its file so that a test build can link a taxYears() of its own,
// with a year added, in place of this one.
std::span<const TaxYear> taxYears() { return builtInTaxYears(); }
