#include "data/measure_value.h"

static MeasureValue averageWagesPerWageReturn(const TaxYearTable& table, RecordValues values) {
    const std::int64_t amountAt = findMeasureCode(table.measures, table.measureCount, u"A00200");
    const std::int64_t returnsAt = findMeasureCode(table.measures, table.measureCount, u"N00200");
    if (amountAt < 0 || returnsAt < 0) return {0.0, false};
    const std::int32_t returns = recordValue(values, returnsAt);
    if (returns <= 0) return {0.0, false};
    return {double(recordValue(values, amountAt)) * 1000.0 / double(returns), true};
}

MeasureValue evaluateMeasure(const TaxYearTable& table, RecordValues values, std::int32_t measureIndex) {
    if (values == nullptr) return {0.0, false};
    if (measureIndex < 0) return averageWagesPerWageReturn(table, values);
    const auto position = std::uint64_t(measureIndex);
    // Amount codes are in thousands of dollars; the first letter alone says so.
    const double factor = table.measures[position].code[0] == u'A' ? 1000.0 : 1.0;
    return {double(recordValue(values, position)) * factor, true};
}
