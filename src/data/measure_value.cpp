/*
 * Computes one measure from a record's values, either a catalogue column scaled to its unit or the
 * average derived from two columns.
 */
#include "data/measure_value.h"

#include "data/table_format.h"

static MeasureValue averageWagesPerWageReturn(const TaxYearTable& table, RecordValues values) {
    // Looked up by code because a column's position belongs to the year's catalogue.
    const std::int64_t amountAt = findMeasureCode(table.measures, table.measureCount, u"A00200");
    const std::int64_t returnsAt = findMeasureCode(table.measures, table.measureCount, u"N00200");
    if (amountAt < 0 || returnsAt < 0) return {0.0, false};
    const std::int32_t returns = recordValue(values, returnsAt);
    // Keeps the division below from a zero or negative divisor.
    if (returns <= 0) return {0.0, false};
    // An amount of 6000 over 120 returns gives 6000 * 1000 / 120 = 50000 dollars.
    return {double(recordValue(values, amountAt)) * dollarsPerAmountUnit / double(returns), true};
}

MeasureValue evaluateMeasure(const TaxYearTable& table, RecordValues values, std::int32_t measureIndex) {
    if (values == nullptr) return {0.0, false};
    if (measureIndex < 0) return averageWagesPerWageReturn(table, values);
    // Must be below measureCount, as it indexes both catalogue and record directly.
    const auto position = std::uint64_t(measureIndex);
    const double factor = isAmountCode(table.measures[position].code) ? dollarsPerAmountUnit : 1.0;
    return {double(recordValue(values, position)) * factor, true};
}
