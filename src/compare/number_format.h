#pragma once

#include <optional>
#include <string>

#include "data/measure_value.h"
#include "data/tax_year_table.h"

// value in the one fixed form that the number service takes and scripts
// read, whatever the user's region: digits, "." and a leading "-", never an
// exponent, and zero always unsigned. With decimals, exactly that many digits
// after the point; without, the fewest that read back to the same double.
std::string fixedNumberText(double value, std::optional<int> decimals);

// value with exactly `decimals` digits after the point, grouped by threes with
// the separators of localeState.formattingLocale; the plain "1234.50" form when
// the platform cannot format it. Never fails.
std::u16string formatNumber(double value, int decimals);

// How a measure's cells write their numbers: amounts in dollars, and two
// decimals for the derived average and ratios, none otherwise.
struct CellForm {
    bool currency;
    int decimals;
};
CellForm cellForm(const AnalysisMeasure& measure, const TaxYearTable& table);

// A value in a form: "—" when unavailable, "$" or "−$" before amounts.
std::u16string formatCell(MeasureValue value, CellForm form);

// The text of a value or difference cell: formatCell in the measure's form.
std::u16string formatValueCell(MeasureValue value, const AnalysisMeasure& measure, const TaxYearTable& table);
