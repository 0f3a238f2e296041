// formatNumber and formatValueCell on any double and every measure index the
// refresh accepts, over the scripted locale services. Whatever the services
// answer, a cell never shows a Cyrillic unit and carries the prefix its
// measure and sign call for; with the ordinary en-US answers its digits are
// exactly the value's, rounded to the measure's decimals.
#include <charconv>
#include <cmath>
#include <string>

#include "compare/number_format.h"
#include "data/table_format.h"
#include "fuzz_input.h"
#include "locale_double.h"
#include "locale/locale_text.h"

namespace {

ScriptedText scriptedText(FuzzInput& in, std::size_t longest) {
    const std::uint8_t shape = in.byte();
    ScriptedText scripted;
    const std::size_t length = in.byte() % (longest + 1);
    for (std::size_t i = 0; i < length; ++i) scripted.text.push_back(char16_t(in.take(2)));
    scripted.write = (shape & 1) == 0;
    if (shape & 2) scripted.result = in.i32();
    return scripted;
}

std::string plainDigits(double value, int decimals) {
    char digits[400];
    const auto written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    FUZZ_REQUIRE(written.ec == std::errc());
    return std::string(digits, written.ptr);
}

std::string withoutGroupSeparators(const std::u16string& text) {
    std::string out;
    for (char16_t unit : text) {
        if (unit == u',') continue;
        FUZZ_REQUIRE(unit < 0x80);
        out.push_back(char(unit));
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in{data, size};
    const std::uint8_t mode = in.byte();
    const bool latest = (mode & 1) != 0;
    const bool available = (mode & 2) == 0;
    const int localeMode = (mode >> 2) & 3;
    const bool rawBits = (mode & 16) != 0;

    const TaxYearTable& table = taxYearTable(taxYearAt(latest ? 1 : 0).year);
    const int measureIndex = int(in.take(2) % (table.measureCount + 1)) - 1;
    const double value = rawBits ? in.real() : double(in.i32()) * 1000.0 / double(in.take(2) + 1);

    resetLocaleDouble();
    if (localeMode == 2) {
        localeScript().localeInfo[localeSDecimal] = scriptedText(in, 16);
        localeScript().localeInfo[localeSThousand] = scriptedText(in, 16);
    } else if (localeMode == 3) {
        localeScript().numberText = scriptedText(in, 200);
    }

    const bool derived = measureIndex < 0;
    const int decimals = derived ? 2 : 0;
    const bool currency = derived || isAmountCode(table.measures[measureIndex].code);
    const AnalysisMeasure measure = derived ? derivedMeasure(table) : columnMeasure(table, measureIndex);
    const std::u16string number = formatNumber(value, decimals);
    const std::u16string cell = formatValueCell({value, available}, measure, table);

    FUZZ_REQUIRE(!holdsSuspectUnit(number) && !holdsSuspectUnit(cell));
    if (!available) {
        FUZZ_REQUIRE(cell == u"\u2014");
        return 0;
    }
    std::u16string digits = cell;
    if (currency) {
        const std::u16string prefix = value < 0 ? u"\u2212$" : u"$";
        FUZZ_REQUIRE(cell.compare(0, prefix.size(), prefix) == 0);
        digits.erase(0, prefix.size());
    }
    // Scripted answers may carry any character, "$" included.
    if (localeMode >= 2) return 0;
    if (!currency) FUZZ_REQUIRE(cell.find(u'$') == std::u16string::npos);
    if (!std::isfinite(value)) return 0;

    // Zero has one form, without a sign; a currency cell carries its sign in
    // the prefix alone.
    const double signedValue = value == 0 ? 0.0 : value;
    FUZZ_REQUIRE(withoutGroupSeparators(number) == plainDigits(signedValue, decimals));
    FUZZ_REQUIRE(withoutGroupSeparators(digits) == plainDigits(currency ? std::fabs(signedValue) : signedValue, decimals));
    return 0;
}
