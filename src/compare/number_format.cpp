#include "compare/number_format.h"

#include <charconv>

#include "data/table_format.h"
#include "locale/locale_services.h"
#include "locale/locale_text.h"
#include "locale/ui_text.h"
#include "locale/locale_state.h"

// The longest fixed form of a finite double: a sign and 309 integer digits
// for the largest values, a sign, "0." and some 330 digits for the shortest
// form of the smallest; a smaller buffer would turn such values into "0".
static constexpr int fixedCapacity = 400;
static constexpr int separatorCapacity = 12;
static constexpr int formattedCapacity = 128;

// std::to_chars never consults the C locale, unlike printf, whose decimal
// point follows LC_NUMERIC.
std::string fixedNumberText(double value, std::optional<int> decimals) {
    // Negative zero would come out as "-0", a cell as "$-0".
    if (value == 0) value = 0.0;
    char digits[fixedCapacity];
    const std::to_chars_result written =
        decimals ? std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, *decimals)
                 : std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    if (written.ec != std::errc()) return "0";
    return std::string(digits, written.ptr);
}

std::u16string formatNumber(double value, int decimals) {
    const std::string fixed = fixedNumberText(value, decimals);
    const std::u16string plain(fixed.begin(), fixed.end());

    char16_t decimalSeparator[separatorCapacity] = {};
    char16_t thousandSeparator[separatorCapacity] = {};
    // Without its separators the service would run the decimals into the
    // integer digits ("123450" for 1234.50): a wrong number, not a plain one.
    if (localeGetLocaleInfo(localeState.formattingLocale, localeSDecimal, decimalSeparator, separatorCapacity) == 0 ||
        localeGetLocaleInfo(localeState.formattingLocale, localeSThousand, thousandSeparator, separatorCapacity) == 0)
        return plain;
    decimalSeparator[separatorCapacity - 1] = u'\0';
    thousandSeparator[separatorCapacity - 1] = u'\0';

    NumberFormat format{};
    format.numDigits = static_cast<unsigned int>(decimals);
    format.leadingZero = 1;
    format.grouping = 3;
    format.decimalSep = decimalSeparator;
    format.thousandSep = thousandSeparator;
    format.negativeOrder = 1;

    char16_t formatted[formattedCapacity] = {};
    const int result =
        localeGetNumberFormat(localeState.formattingLocale, 0, plain.c_str(), &format, formatted, formattedCapacity);
    return shownServiceText(result, formatted, formattedCapacity).value_or(plain);
}

CellForm cellForm(const AnalysisMeasure& measure, const TaxYearTable& table) {
    const bool ratio = isRatioMeasure(measure);
    return {ratio || !isCountMeasure(table, measure), ratio ? 2 : 0};
}

std::u16string formatValueCell(MeasureValue value, const AnalysisMeasure& measure, const TaxYearTable& table) {
    return formatCell(value, cellForm(measure, table));
}

std::u16string formatCell(MeasureValue value, CellForm form) {
    if (!value.available) return texts::unavailableCell;
    if (!form.currency) return formatNumber(value.value, form.decimals);
    if (value.value < 0) return texts::negativeCurrencyPrefix + formatNumber(-value.value, form.decimals);
    return texts::currencyPrefix + formatNumber(value.value, form.decimals);
}
