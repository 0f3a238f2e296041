#include "analysis_measure.h"

#include "ascii_text.h"
#include "compare/measure_text.h"
#include "locale/ui_text.h"

// Codes are ASCII letters and digits.
static std::int64_t columnOf(const TaxYearTable& table, const std::string& code) {
    return findMeasureCode(table.measures, table.measureCount, std::u16string(code.begin(), code.end()));
}

MeasureProblem readAnalysisMeasure(const std::string& text, const TaxYearTable& table, AnalysisMeasure& measure,
                                   std::string& word) {
    // The word at fault is named as it was typed.
    word = text;
    const std::string code = asciiUpper(text);
    measure = {};
    if (code.empty() || code == asciiUpper(derivedMeasureCode)) {
        measure.kind = AnalysisMeasure::Kind::derived;
        measure.column = columnOf(table, "A00200");
        measure.countColumn = columnOf(table, "N00200");
        measure.code = derivedMeasureCode;
        return MeasureProblem::none;
    }
    measure.code = code;
    const std::size_t slash = code.find('/');
    if (slash == std::string::npos) {
        measure.kind = AnalysisMeasure::Kind::column;
        measure.column = columnOf(table, code);
        return measure.column < 0 ? MeasureProblem::unknownCode : MeasureProblem::none;
    }
    const std::string amount = code.substr(0, slash);
    const std::string count = code.substr(slash + 1);
    if (amount.empty() || count.empty() || !isAmountCode(amount.c_str()) || count[0] != 'N')
        return MeasureProblem::notAmountPerCount;
    measure.kind = AnalysisMeasure::Kind::ratio;
    measure.column = columnOf(table, amount);
    measure.countColumn = columnOf(table, count);
    if (measure.column >= 0 && measure.countColumn >= 0) return MeasureProblem::none;
    word = measure.column < 0 ? text.substr(0, slash) : text.substr(slash + 1);
    return MeasureProblem::unknownCode;
}

static bool isRatio(const AnalysisMeasure& measure) { return measure.kind != AnalysisMeasure::Kind::column; }

void appendMeasureColumns(const AnalysisMeasure& measure, std::vector<std::uint64_t>& columns) {
    for (const std::int64_t column : {measure.column, measure.countColumn})
        if (column >= 0) columns.push_back(std::uint64_t(column));
}

bool isCountMeasure(const TaxYearTable& table, const AnalysisMeasure& measure) {
    return !isRatio(measure) && !isAmountCode(table.measures[measure.column].code);
}

int cellMeasureIndex(const AnalysisMeasure& measure) { return isRatio(measure) ? -1 : int(measure.column); }

// An amount over a count in the derived average's own arithmetic
// (thousands of dollars times 1000, then the division), so that A00200/N00200
// is the derived average to the last bit; the dollar factor comes after.
static MeasureValue ratioValue(double amount, double count, double dollarFactor) {
    if (count <= 0) return {0.0, false};
    return {amount * dollarsPerAmountUnit / count * dollarFactor, true};
}

MeasureValue analysisValue(const TaxYearTable& table, const AnalysisMeasure& measure, RecordValues values,
                           double dollarFactor) {
    if (values == nullptr) return {0.0, false};
    if (measure.column < 0 || (isRatio(measure) && measure.countColumn < 0)) return {0.0, false};
    if (isRatio(measure))
        return ratioValue(double(recordValue(values, std::uint64_t(measure.column))),
                          double(recordValue(values, std::uint64_t(measure.countColumn))), dollarFactor);
    MeasureValue value = evaluateMeasure(table, values, std::int32_t(measure.column));
    if (!isCountMeasure(table, measure)) value.value *= dollarFactor;
    return value;
}

MeasureValue allBandsValue(const TaxYearTable& table, const AnalysisMeasure& measure,
                           const RecordValues (&bands)[bandCount], double dollarFactor) {
    if (measure.column < 0 || (isRatio(measure) && measure.countColumn < 0)) return {0.0, false};
    // Each sum of six 32-bit values is exact in a double.
    double amount = 0;
    double count = 0;
    for (const RecordValues values : bands) {
        if (values == nullptr) return {0.0, false};
        amount += double(recordValue(values, std::uint64_t(measure.column)));
        if (isRatio(measure)) count += double(recordValue(values, std::uint64_t(measure.countColumn)));
    }
    if (isRatio(measure)) return ratioValue(amount, count, dollarFactor);
    if (isCountMeasure(table, measure)) return {amount, true};
    return {amount * dollarsPerAmountUnit * dollarFactor, true};
}

std::u16string analysisMeasureTitle(bool spanishUi, const TaxYearTable& table, const AnalysisMeasure& measure) {
    switch (measure.kind) {
    case AnalysisMeasure::Kind::derived: return measureTitle(spanishUi, derivedMeasureIndex, table);
    case AnalysisMeasure::Kind::column: return measureTitle(spanishUi, std::int32_t(measure.column), table);
    case AnalysisMeasure::Kind::ratio: break;
    }
    const MeasureDef& amount = table.measures[measure.column];
    const MeasureDef& count = table.measures[measure.countColumn];
    return std::u16string(amount.description) + u" / " + count.description + texts::codeOpening + amount.code +
           u"/" + count.code + texts::codeClosing;
}

double dollarFactor(const TaxYear& from, const TaxYear& to) {
    if (from.consumerPriceIndex <= 0 || to.consumerPriceIndex <= 0) return 0.0;
    return to.consumerPriceIndex / from.consumerPriceIndex;
}
