#include "synth/synth_value_model.h"

#include <algorithm>
#include <cmath>

#include "data/table_format.h"
#include "synth/synth_hash.h"
#include "synth/synth_items.h"

static constexpr std::int32_t smallestReturns = 12;

static constexpr double bandBaseShare[bandCount + 1] = {0, 0.30, 0.22, 0.14, 0.095, 0.17, 0.075};
static constexpr double singleShare[bandCount + 1] = {0, 0.70, 0.56, 0.44, 0.30, 0.15, 0.07};
static constexpr double jointShare[bandCount + 1] = {0, 0.08, 0.20, 0.35, 0.53, 0.77, 0.87};
static constexpr double headOfHouseholdShare[bandCount + 1] = {0, 0.18, 0.20, 0.17, 0.13, 0.06, 0.03};
static constexpr double individualsPerReturn[bandCount + 1] = {0, 1.35, 1.75, 2.0, 2.35, 2.75, 2.95};
static constexpr double lossChance[bandCount + 1] = {0, 0.18, 0.10, 0.05, 0.03, 0.02, 0.02};

static double interpolateShare(double lowest, double highest, int band) {
    return lowest + (highest - lowest) * (band - 1) / double(bandCount - 1);
}

static double interpolateMean(double lowest, double highest, int band) {
    if (lowest <= 0) return 0;
    return lowest * std::pow(highest / lowest, (band - 1) / double(bandCount - 1));
}

// Richer places have more of their returns in the upper bands.
static double bandShare(int band, double affluence) {
    double sum = 0, mine = 0;
    for (int b = 1; b <= bandCount; ++b) {
        const double share = bandBaseShare[b] * std::pow(affluence, (b - 3.5) * 0.5);
        sum += share;
        if (b == band) mine = share;
    }
    return mine / sum;
}

// Average AGI in dollars, inside the band's bounds.
static double meanAgi(int band, double affluence) {
    const double lean = affluence - 1.0;
    const double lower = bandLowerBounds[band - 1];
    if (band == bandCount) return lower * (1.0 + std::pow(affluence, 1.4));
    const double width = bandLowerBounds[band] - lower;
    switch (band) {
    case 1: return bandLowerBounds[1] / 2 * std::clamp(1.0 + 0.1 * lean, 0.5, 1.6);
    case 5: return lower + width * std::clamp(0.38 + 0.08 * lean, 0.25, 0.65);
    default: return lower + width * std::clamp(0.48 + 0.08 * lean, 0.3, 0.7);
    }
}

std::int32_t cellReturns(const YearFacts& facts, const ZipPlace& place, int band) {
    const double noise = 1.0 + 0.05 * signedUnitOf(hashOf(tagReturns, place.identity, std::uint64_t(band),
                                                            std::uint64_t(facts.year)));
    const double returns = place.returns * bandShare(band, place.affluence) * noise;
    return std::max(smallestReturns, std::int32_t(std::llround(returns)));
}
static std::int64_t thousands(double dollars) { return std::llround(dollars / dollarsPerAmountUnit); }

// Small items in thin cells come to a fraction of a thousand dollars; rounding
// them up or down by chance keeps sums and averages unbiased.
static std::int64_t thousandsByChance(double dollars, std::uint64_t h) {
    return std::int64_t(std::floor(dollars / dollarsPerAmountUnit + unitOf(h)));
}

void fillCell(const YearPlan& plan, const ZipPlace& place, int band, std::int32_t returns, bool withoutWages,
              Cell& cell) {
    const YearFacts& facts = *plan.facts;
    const std::uint64_t seed = hashOf(tagCell, place.identity, std::uint64_t(band), std::uint64_t(facts.year));
    auto noise = [&](std::uint64_t what, double spread) { return 1.0 + spread * signedUnitOf(mix64(seed ^ mix64(what))); };
    const double n1 = returns;
    const double agi = meanAgi(band, place.affluence) * facts.amountsGrowth;
    const double richer = meanAgi(band, place.affluence) / meanAgi(band, 1.0);

    std::int64_t itemReturns[itemShapeCount];
    std::int64_t itemAmounts[itemShapeCount];
    for (int s = 0; s < itemShapeCount; ++s) {
        const ItemShape& shape = itemShapes[s];
        const double share =
            std::clamp(interpolateShare(shape.shareLowest, shape.shareHighest, band) * noise(2 * s, 0.08), 0.0, 1.0);
        std::int64_t count = std::int64_t(n1 * share);
        if (s == plan.wagesShape && withoutWages) count = 0;
        const double mean = interpolateMean(shape.meanLowest, shape.meanHighest, band) * richer * facts.amountsGrowth;
        double amount = double(count) * mean * noise(2 * s + 1, 0.06);
        if (shape.netOfLosses && unitOf(mix64(seed ^ mix64(1000 + s))) < lossChance[band])
            amount = -double(count) * mean * (0.05 + 0.45 * unitOf(mix64(seed ^ mix64(2000 + s))));
        itemReturns[s] = count;
        itemAmounts[s] = thousandsByChance(amount, mix64(seed ^ mix64(5000 + s)));
    }

    const std::int64_t n1Count = returns;
    const std::int64_t single = std::int64_t(n1 * singleShare[band] * noise(3000, 0.03));
    const std::int64_t joint = std::int64_t(n1 * jointShare[band] * noise(3001, 0.03));
    const std::int64_t head = std::min(n1Count - single - joint,
                                       std::int64_t(n1 * headOfHouseholdShare[band] * noise(3002, 0.05)));
    const std::int64_t agiAmount = thousands(n1 * agi);
    auto countShare = [&](int s) {
        const CountShape& shape = countShapes[s];
        const double share =
            std::clamp(interpolateShare(shape.shareLowest, shape.shareHighest, band) * noise(4000 + s, 0.08), 0.0, 1.0);
        return std::int64_t(n1 * share);
    };
    const std::int64_t totalVita = countShare(plan.totalVitaShape);
    const std::int64_t vita = std::int64_t(double(totalVita) * 0.8);

    cell.zip = place.zip;
    cell.band = band;
    cell.values.resize(plan.columns.size());
    for (std::size_t i = 0; i < plan.columns.size(); ++i) {
        const Column& column = plan.columns[i];
        std::int64_t v = 0;
        switch (column.rule) {
        case Rule::Returns: v = n1Count; break;
        case Rule::Single: v = single; break;
        case Rule::Joint: v = joint; break;
        case Rule::HeadOfHousehold: v = head; break;
        case Rule::Individuals: v = std::int64_t(n1 * individualsPerReturn[band] * noise(3003, 0.05)); break;
        case Rule::CountShare: v = column.shape == plan.totalVitaShape ? totalVita : countShare(column.shape); break;
        case Rule::Vita: v = vita; break;
        case Rule::Tce: v = totalVita - vita; break;
        case Rule::Agi: v = agiAmount; break;
        case Rule::TotalIncomeReturns: v = n1Count - std::int64_t(n1 * 0.003 * unitOf(mix64(seed ^ 3004))); break;
        case Rule::TotalIncome: v = agiAmount + itemAmounts[plan.adjustmentsShape]; break;
        case Rule::ItemizerAgi: v = thousands(double(itemReturns[plan.itemizedShape]) * agi * 1.12); break;
        case Rule::TaxableIncome:
            v = thousands(double(itemReturns[plan.taxableShape]) * agi *
                          interpolateShare(taxableShareLowest, taxableShareHighest, band));
            break;
        case Rule::ItemReturns: v = itemReturns[column.shape]; break;
        case Rule::ItemAmount: v = itemAmounts[column.shape]; break;
        }
        cell.values[i] = v;
    }
}

