#include "place_ranking.h"

#include <algorithm>


static constexpr double percent = 100.0;

struct PlaceValue {
    const char16_t* abbreviation;
    std::int32_t zip;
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
    out = {place.abbreviation, place.zip, value.value, 0, 0};
    if (!request.share) return true;
    const MeasureValue total = allBandsValue(table, request.measure, place.bands, 1.0);
    if (!total.available || total.value <= 0) return false;
    out = {place.abbreviation, place.zip, value.value / total.value * percent, value.value, total.value};
    return true;
}

Ranking rankPlaces(const TaxYearTable& table, const RankRequest& request, const TableBytesCheck& intact) {
    Ranking ranking;
    std::vector<PlaceValue> values;
    // A place has a record per band it has: room for every place at once,
    // rather than a list copied as it grows (pages not written cost nothing).
    values.reserve(std::size_t(table.recordCount / bandCount) + 1);
    const auto rank = [&](const PlaceBands& place) {
        PlaceValue value{};
        if (rankedValue(table, request, place, value))
            values.push_back(value);
        else
            ++ranking.unavailable;
    };
    if (request.scope == RankScope::states) {
        for (const PlaceBands& total : stateTotals(table)) rank(total);
    } else {
        ranking.intact = forEachZipPlace(table, request.scope == RankScope::state ? request.state : nullptr, rank,
                                         intact);
        if (!ranking.intact) return ranking;
    }
    ranking.ranked = values.size();

    // The places came in key order; among equal values that order stays.
    const auto shownFirst = [&](const PlaceValue& a, const PlaceValue& b) {
        if (a.value != b.value) return request.fromBottom ? a.value < b.value : a.value > b.value;
        return &a < &b;
    };
    const std::size_t shown = std::min(request.limit, values.size());
    std::vector<const PlaceValue*> order(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) order[i] = &values[i];
    std::partial_sort(order.begin(), order.begin() + std::ptrdiff_t(shown), order.end(),
                      [&](const PlaceValue* a, const PlaceValue* b) { return shownFirst(*a, *b); });

    // Equal values share a rank: one more than the places ranked above them.
    // From the top, those are all before the first equal one shown; from the
    // bottom, all but the places at or below the value, of which only the
    // highest value shown may have some not shown.
    std::size_t equalToLastNotShown = 0;
    if (request.fromBottom && shown > 0)
        for (std::size_t i = shown; i < order.size(); ++i) equalToLastNotShown += order[i]->value == order[shown - 1]->value;
    for (std::size_t i = 0, firstEqual = 0; i < shown; ++i) {
        const PlaceValue& value = *order[i];
        if (order[firstEqual]->value != value.value) firstEqual = i;
        std::size_t above = firstEqual;
        if (request.fromBottom) {
            std::size_t lastEqual = i;
            while (lastEqual + 1 < shown && order[lastEqual + 1]->value == value.value) ++lastEqual;
            const std::size_t atOrBelow = lastEqual + 1 + (lastEqual + 1 == shown ? equalToLastNotShown : 0);
            above = values.size() - atOrBelow;
        }
        ranking.places.push_back({above + 1, value.abbreviation, value.zip, placeOf(value.abbreviation, value.zip).label,
                                  value.value, value.count, value.total});
    }
    return ranking;
}
