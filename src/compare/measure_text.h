#pragma once

#include <string>

#include "data/measure_value.h"
#include "data/tax_year_table.h"

// A catalogue measure as the measure list and the table tool list it: code,
// three spaces, English description.
std::u16string measureItemText(const MeasureDef& measure);

// A measure's title in the comparison: the derived average's in the
// interface language, a catalogue measure's English description and code
// ("Salaries and wages amount  [A00200]"), a ratio's both descriptions and
// both codes.
std::u16string measureTitle(bool spanishUi, const AnalysisMeasure& measure, const TaxYearTable& table);
