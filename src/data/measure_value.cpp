#include "data/measure_value.h"

#include <string_view>

static bool findCode(const TaxYearTable& table, std::u16string_view code, std::uint64_t& position) {
    for (std::uint64_t i = 0; i < table.measureCount; ++i) {
        if (std::u16string_view(table.measures[i].code) == code) {
            position = i;
            return true;
        }
    }
    return false;
}

static MeasureValue averageWagesPerWageReturn(const TaxYearTable& table, RecordValues values) {
    std::uint64_t amountAt = 0;
    std::uint64_t returnsAt = 0;
    if (!findCode(table, u"A00200", amountAt) || !findCode(table, u"N00200", returnsAt)) return {0.0, false};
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
