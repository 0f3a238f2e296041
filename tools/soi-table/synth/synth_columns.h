#pragma once

#include <string>
#include <vector>

#include "data/tax_years.h"
#include "synth/synth_year_facts.h"

// How each column of a year's catalogue is made: a rule of its own for the
// returns and the income that the others derive from, a share of returns
// for counts, and an item shape (synth_items.h) for each N and A pair.

enum class Rule {
    Returns, Single, Joint, HeadOfHousehold, Individuals, CountShare, Vita, Tce,
    Agi, TotalIncomeReturns, TotalIncome, ItemizerAgi, TaxableIncome, ItemReturns, ItemAmount
};

struct Column {
    std::string code;
    Rule rule;
    int shape;   // index into itemShapes or countShapes
};

struct YearPlan {
    const YearFacts* facts;
    std::vector<Column> columns;
    int totalVitaShape = -1, wagesShape = -1, adjustmentsShape = -1, itemizedShape = -1, taxableShape = -1;
};

// The column of a catalogue code, or -1.
int columnOf(const YearPlan& plan, const char* code);

bool isAmount(const Column& column);

// False, with the problem, when a column of the year has no rule.
bool planYear(const YearFacts& facts, const TaxYear& taxYear, YearPlan& plan, std::string& problem);
