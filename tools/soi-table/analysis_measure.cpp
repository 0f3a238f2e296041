#include "analysis_measure.h"

#include "output/ascii_text.h"

static std::int64_t columnOf(const TaxYearTable& table, const std::string& code) {
    return findMeasureCodeText(table.measures, table.measureCount, code);
}

MeasureProblem readAnalysisMeasure(const std::string& text, const TaxYearTable& table, AnalysisMeasure& measure,
                                   std::string& word) {
    // The word at fault is named as it was typed.
    word = text;
    const std::string code = asciiUpper(text);
    measure = {};
    if (code.empty() || code == asciiUpper(derivedMeasureCode)) {
        measure = derivedMeasure(table);
        return MeasureProblem::none;
    }
    const std::size_t slash = code.find('/');
    if (slash == std::string::npos) {
        measure = columnMeasure(table, columnOf(table, code));
        return namesMeasure(measure) ? MeasureProblem::none : MeasureProblem::unknownCode;
    }
    const std::string amount = code.substr(0, slash);
    const std::string count = code.substr(slash + 1);
    if (amount.empty() || count.empty() || !isAmountCode(amount.c_str()) || count[0] != 'N')
        return MeasureProblem::notAmountPerCount;
    measure = ratioMeasure(table, columnOf(table, amount), columnOf(table, count));
    if (measure.column >= 0 && measure.countColumn >= 0) return MeasureProblem::none;
    word = measure.column < 0 ? text.substr(0, slash) : text.substr(slash + 1);
    return MeasureProblem::unknownCode;
}
