#include "synth/synth_columns.h"

#include <cstring>

#include "data/table_format.h"
#include "synth/synth_items.h"
#include "convert/table_layout.h"

int columnOf(const YearPlan& plan, const char* code) {
    for (std::size_t i = 0; i < plan.columns.size(); ++i)
        if (plan.columns[i].code == code) return int(i);
    return -1;
}

static int itemShapeOf(const char* suffix) {
    for (int s = 0; s < itemShapeCount; ++s)
        if (std::strcmp(itemShapes[s].suffix, suffix) == 0) return s;
    return -1;
}

bool isAmount(const Column& column) { return isAmountCode(column.code.c_str()); }

bool planYear(const YearFacts& facts, const TaxYear& taxYear, YearPlan& plan, std::string& problem) {
    plan.facts = &facts;
    struct Fixed { const char* code; Rule rule; };
    static constexpr Fixed fixedRules[] = {
        {"N1", Rule::Returns}, {"MARS1", Rule::Single}, {"MARS2", Rule::Joint},
        {"MARS4", Rule::HeadOfHousehold}, {"N2", Rule::Individuals}, {"VITA", Rule::Vita},
        {"TCE", Rule::Tce}, {"A00100", Rule::Agi}, {"N02650", Rule::TotalIncomeReturns},
        {"A02650", Rule::TotalIncome}, {"A00101", Rule::ItemizerAgi}, {"A04800", Rule::TaxableIncome},
    };
    for (std::size_t i = 0; i < taxYear.measureCount; ++i) {
        const std::string code = codeText(taxYear.catalogue[i]);
        Column column{code, Rule::Returns, -1};
        bool known = false;
        for (const Fixed& fixed : fixedRules)
            if (code == fixed.code) column.rule = fixed.rule, known = true;
        for (int s = 0; !known && s < countShapeCount; ++s)
            if (code == countShapes[s].code) column = {code, Rule::CountShare, s}, known = true;
        for (int s = 0; !known && s < itemShapeCount; ++s)
            if (code.size() == 6 && code.compare(1, 5, itemShapes[s].suffix) == 0 && (code[0] == 'N' || code[0] == 'A'))
                column = {code, code[0] == 'N' ? Rule::ItemReturns : Rule::ItemAmount, s}, known = true;
        if (!known) {
            problem = "no way to make column " + code;
            return false;
        }
        plan.columns.push_back(column);
    }
    for (int s = 0; s < countShapeCount; ++s)
        if (std::strcmp(countShapes[s].code, "TOTAL_VITA") == 0) plan.totalVitaShape = s;
    plan.wagesShape = itemShapeOf("00200");
    plan.adjustmentsShape = itemShapeOf("02900");
    plan.itemizedShape = itemShapeOf("04470");
    plan.taxableShape = itemShapeOf("04800");
    return true;
}
