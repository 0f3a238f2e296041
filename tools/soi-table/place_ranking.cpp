#include "place_ranking.h"

#include <algorithm>

#include "compare/place_selection.h"
#include "compare/state_table.h"
#include "zip_places.h"

static constexpr double percent = 100.0;

struct PlaceValue {
    const PlaceBands* place;
    double value;
    double count;
    double total;
};

// The value a place is ranked by, or false when it is unavailable.
static bool rankedValue(const TaxYearTable& table, const RankRequest& request, const PlaceBands& place,
                        PlaceValue& out) {
    const MeasureValue value = request.band == 0
                                   ? allBandsValue(table, request.measure, place.bands, 1.0)
                                   : analysisValue(table, request.measure, place.bands[request.band - 1], 1.0);
    if (!value.available) return false;
    out = {&place, value.value, 0, 0};
    if (!request.share) return true;
    const MeasureValue total = allBandsValue(table, request.measure, place.bands, 1.0);
    if (!total.available || total.value <= 0) return false;
    out = {&place, value.value / total.value * percent, value.value, total.value};
    return true;
}

// The label the window gives the place: the state's name, or "CA 90210".
static std::u16string placeLabel(const char16_t* abbreviation, std::int32_t zip) {
    std::u16string zipText;
    if (zip != stateTotalZip)
        for (std::int32_t rest = zip, digit = 0; digit < 5; ++digit, rest /= 10)
            zipText.insert(zipText.begin(), char16_t(u'0' + rest % 10));
    return validatePlace(stateListIndex(abbreviation), zipText).label;
}

Ranking rankPlaces(const TaxYearTable& table, const RankRequest& request) {
    const std::vector<PlaceBands> places = request.scope == RankScope::states
                                               ? stateTotals(table)
                                               : zipPlaces(table, request.scope == RankScope::state ? request.state
                                                                                                    : nullptr);
    Ranking ranking;
    std::vector<PlaceValue> values;
    values.reserve(places.size());
    for (const PlaceBands& place : places) {
        PlaceValue value{};
        if (rankedValue(table, request, place, value))
            values.push_back(value);
        else
            ++ranking.unavailable;
    }
    ranking.ranked = values.size();

    // The places come in key order, which a stable sort keeps among equal values.
    std::stable_sort(values.begin(), values.end(), [&](const PlaceValue& a, const PlaceValue& b) {
        return request.fromBottom ? a.value < b.value : a.value > b.value;
    });
    const std::size_t shown = std::min(request.limit, values.size());
    for (std::size_t i = 0; i < shown; ++i) {
        const PlaceValue& value = values[i];
        // Equal values share a rank: one more than the places above them.
        std::size_t above = 0;
        if (request.fromBottom) {
            const auto notAbove = std::upper_bound(values.begin(), values.end(), value.value,
                                                   [](double v, const PlaceValue& p) { return v < p.value; });
            above = std::size_t(values.end() - notAbove);
        } else {
            above = std::size_t(std::lower_bound(values.begin(), values.end(), value.value,
                                                 [](const PlaceValue& p, double v) { return p.value > v; }) -
                                values.begin());
        }
        ranking.places.push_back({above + 1, value.place->abbreviation, value.place->zip,
                                  placeLabel(value.place->abbreviation, value.place->zip), value.value, value.count,
                                  value.total});
    }
    return ranking;
}
