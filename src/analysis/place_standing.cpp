#include "analysis/place_standing.h"

#include <algorithm>
#include <cmath>

static constexpr double lowerQuartileAt = 0.25;
static constexpr double medianAt = 0.5;
static constexpr double upperQuartileAt = 0.75;
static constexpr int allBandsIndex = bandCount;

double interpolatedQuantile(const std::vector<double>& sorted, double p) {
    const double at = p * double(sorted.size() - 1);
    const std::size_t below = std::size_t(std::floor(at));
    if (below + 1 >= sorted.size()) return sorted[below];
    return sorted[below] + (at - double(below)) * (sorted[below + 1] - sorted[below]);
}

ScopeStanding standingAmong(MeasureValue value, std::vector<double> values) {
    ScopeStanding standing;
    standing.ranked = values.size();
    if (values.empty()) return standing;
    std::sort(values.begin(), values.end());
    standing.lowerQuartile = {interpolatedQuantile(values, lowerQuartileAt), true};
    standing.median = {interpolatedQuantile(values, medianAt), true};
    standing.upperQuartile = {interpolatedQuantile(values, upperQuartileAt), true};
    if (!value.available) return standing;
    const auto atOrBelow = std::upper_bound(values.begin(), values.end(), value.value) - values.begin();
    standing.rank = values.size() - std::size_t(atOrBelow) + 1;
    standing.percentile = double(atOrBelow) / double(values.size()) * hundredPercent;
    return standing;
}

PlaceStanding placeStanding(const TaxYearTable& table, const AnalysisMeasure& measure, const char16_t* abbreviation,
                            std::int32_t zip, const TableReading& reading) {
    PlaceStanding standing;
    std::vector<double> inState[bandCount + 1];
    std::vector<double> inCountry[bandCount + 1];
    const std::u16string_view state(abbreviation);
    const auto include = [&](const PlaceBands& place) {
        const bool sameState = state == place.abbreviation;
        for (int index = 0; index <= allBandsIndex; ++index) {
            const MeasureValue value =
                placeBandValue(table, measure, place, index == allBandsIndex ? 0 : index + 1, 1.0);
            if (sameState && place.zip == zip) standing.bands[index].value = value;
            if (!value.available) continue;
            inCountry[index].push_back(value.value);
            if (sameState) inState[index].push_back(value.value);
        }
    };
    std::vector<std::uint64_t> columns;
    appendMeasureColumns(measure, columns);
    if (zip == stateTotalZip) {
        for (const PlaceBands& total : stateTotals(table)) include(total);
    } else if (!forEachZipPlaceReading(table, nullptr, columns, include, reading)) {
        standing.intact = false;
        return standing;
    }
    for (int index = 0; index <= allBandsIndex; ++index) {
        BandStanding& band = standing.bands[index];
        if (zip != stateTotalZip) band.inState = standingAmong(band.value, std::move(inState[index]));
        band.inCountry = standingAmong(band.value, std::move(inCountry[index]));
    }
    return standing;
}
