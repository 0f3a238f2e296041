#include "data/tax_years.h"

namespace {
struct BuiltOrigin {
    int year;
    TableOrigin origin;
};
}  // namespace

// The build writes a row for each year whose table its table step converted
// from a published file, verified or not; any year it does not name is a
// stand-in.
static constexpr BuiltOrigin builtOrigins[] = {
#include "built_table_origins.inc"
    {0, TableOrigin::standIn},
};

static constexpr TableOrigin builtOrigin(int year) {
    for (const BuiltOrigin& built : builtOrigins)
        if (built.year == year) return built.origin;
    return TableOrigin::standIn;
}

// A new year is one more row here (and its catalogue); the build, the
// resources, the year list and the table tool all follow this table. Each
// row: year, resource id, catalogue, measure count, published file, origin,
// consumer price index, and the published file's size, SHA-256 and data rows.
static const TaxYear knownYears[] = {
    {2022, 2022, catalogue2022, measureCount2022, "22zpallagi.csv", builtOrigin(2022), 292.655,
     {216173999, "1402895408f6648e3ea8c8490afec5d1a797368550c957f64a6aa4093de4b2a6", 166131}},
    {2023, 2023, catalogue2023, measureCount2023, "23zpallagi.csv", builtOrigin(2023), 304.702,
     {0, "e312d7b865f0761527697611a35bfff036c20b27e173bd4253821f99b24ad8d7", 166732}},
};

std::span<const TaxYear> builtInTaxYears() { return knownYears; }

const TaxYear& latestTaxYear() { return taxYears().back(); }

const TaxYear* findTaxYear(int year) {
    for (const TaxYear& known : taxYears())
        if (known.year == year) return &known;
    return nullptr;
}

const TaxYear& taxYearAt(std::int64_t position) {
    const std::span<const TaxYear> years = taxYears();
    if (position < 0 || static_cast<std::uint64_t>(position) >= years.size()) return years.front();
    return years[static_cast<std::size_t>(position)];
}

std::u16string yearText(const TaxYear& year) {
    std::u16string text;
    for (int rest = year.year; rest > 0; rest /= 10) text.insert(text.begin(), char16_t(u'0' + rest % 10));
    return text;
}

std::string tableFileName(const TaxYear& year) { return "soi" + std::to_string(year.year) + ".bin"; }
