#include "data/measure_value.h"

#include "data/table_format.h"

static std::int64_t columnOf(const TaxYearTable& table, const char16_t* code) {
    return findMeasureCode(table.measures, table.measureCount, code);
}

static bool inCatalogue(const TaxYearTable& table, std::int64_t position) {
    return position >= 0 && std::uint64_t(position) < table.measureCount;
}

AnalysisMeasure derivedMeasure(const TaxYearTable& table) {
    return {AnalysisMeasure::Kind::derived, columnOf(table, u"A00200"), columnOf(table, u"N00200"), derivedMeasureCode};
}

AnalysisMeasure columnMeasure(const TaxYearTable& table, std::int64_t position) {
    if (!inCatalogue(table, position)) return {};
    return {AnalysisMeasure::Kind::column, position, -1, measureCodeText(table.measures[position])};
}

AnalysisMeasure ratioMeasure(const TaxYearTable& table, std::int64_t amountPosition, std::int64_t countPosition) {
    AnalysisMeasure measure{AnalysisMeasure::Kind::ratio, amountPosition, countPosition, {}};
    if (inCatalogue(table, amountPosition) && inCatalogue(table, countPosition))
        measure.code = measureCodeText(table.measures[amountPosition]) + "/" +
                       measureCodeText(table.measures[countPosition]);
    return measure;
}

bool namesMeasure(const AnalysisMeasure& measure) {
    return measure.kind != AnalysisMeasure::Kind::column || measure.column >= 0;
}

bool isRatioMeasure(const AnalysisMeasure& measure) { return measure.kind != AnalysisMeasure::Kind::column; }

void appendMeasureColumns(const AnalysisMeasure& measure, std::vector<std::uint64_t>& columns) {
    for (const std::int64_t column : {measure.column, measure.countColumn})
        if (column >= 0) columns.push_back(std::uint64_t(column));
}

bool isCountMeasure(const TaxYearTable& table, const AnalysisMeasure& measure) {
    return !isRatioMeasure(measure) && inCatalogue(table, measure.column) &&
           !isAmountCode(table.measures[measure.column].code);
}

static bool readable(const AnalysisMeasure& measure) {
    return measure.column >= 0 && (!isRatioMeasure(measure) || measure.countColumn >= 0);
}

// An amount over a count: thousands of dollars times 1000, then the
// division, then the dollar factor, in that order for every ratio, so that
// A00200/N00200 is the derived average to the last bit.
static MeasureValue ratioValue(double amount, double count, double dollarFactor) {
    if (count <= 0) return {0.0, false};
    return {amount * dollarsPerAmountUnit / count * dollarFactor, true};
}

static MeasureValue columnValue(const TaxYearTable& table, const AnalysisMeasure& measure, double sum,
                                double dollarFactor) {
    if (isCountMeasure(table, measure)) return {sum, true};
    return {sum * dollarsPerAmountUnit * dollarFactor, true};
}

MeasureValue analysisValue(const TaxYearTable& table, const AnalysisMeasure& measure, RecordValues values,
                           double dollarFactor) {
    if (values == nullptr || !readable(measure)) return {0.0, false};
    const double amount = double(recordValue(values, std::uint64_t(measure.column)));
    if (isRatioMeasure(measure))
        return ratioValue(amount, double(recordValue(values, std::uint64_t(measure.countColumn))), dollarFactor);
    return columnValue(table, measure, amount, dollarFactor);
}

MeasureValue allBandsValue(const TaxYearTable& table, const AnalysisMeasure& measure,
                           const RecordValues (&bands)[bandCount], double dollarFactor) {
    if (!readable(measure)) return {0.0, false};
    // Each sum of six 32-bit values is exact in a double.
    double amount = 0;
    double count = 0;
    for (const RecordValues values : bands) {
        if (values == nullptr) return {0.0, false};
        amount += double(recordValue(values, std::uint64_t(measure.column)));
        if (isRatioMeasure(measure)) count += double(recordValue(values, std::uint64_t(measure.countColumn)));
    }
    if (isRatioMeasure(measure)) return ratioValue(amount, count, dollarFactor);
    return columnValue(table, measure, amount, dollarFactor);
}

double dollarFactor(const TaxYear& from, const TaxYear& to) {
    if (from.consumerPriceIndex <= 0 || to.consumerPriceIndex <= 0) return 0.0;
    return to.consumerPriceIndex / from.consumerPriceIndex;
}
