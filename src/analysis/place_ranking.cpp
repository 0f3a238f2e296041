#include "analysis/place_ranking.h"

#include <algorithm>
#include <unordered_map>

#include "compare/comparison_builder.h"

struct PlaceValue {
    const char16_t* abbreviation;
    std::int32_t zip;
    double value;
    double count;
    double total;
    double from;
    double to;
};

// The value a place is ranked by, or false when it is unavailable.
static bool rankedValue(const TaxYearTable& table, const RankRequest& request, const PlaceBands& place,
                        PlaceValue& out) {
    const MeasureValue value = placeBandValue(table, request.measure, place, request.band, request.dollarFactor);
    if (!value.available) return false;
    out = {place.abbreviation, place.zip, value.value, 0, 0, 0, 0};
    if (!request.share) return true;
    const MeasureValue total = allBandsValue(table, request.measure, place.bands, request.dollarFactor);
    if (!total.available || total.value <= 0) return false;
    out.value = value.value / total.value * hundredPercent;
    out.count = value.value;
    out.total = total.value;
    return true;
}

// Every place of the request's scope in the table, in key order, read for
// the measure placed in the table's year; false where a check of the bytes
// failed.
static bool forEachScopePlace(const TaxYearTable& table, const RankRequest& request, const AnalysisMeasure& measure,
                              const std::function<void(const PlaceBands&)>& visit, const TableReading& reading) {
    if (request.scope == RankScope::states) {
        for (const PlaceBands& total : stateTotals(table)) visit(total);
        return true;
    }
    std::vector<std::uint64_t> columns;
    appendMeasureColumns(measure, columns);
    return forEachZipPlaceReading(table, request.scope == RankScope::state ? request.state : nullptr, columns, visit,
                                  reading);
}

// A place of any year: its state's letters and its ZIP number.
static std::uint64_t placeNumber(const PlaceBands& place) {
    return std::uint64_t(place.abbreviation[0]) << 40 | std::uint64_t(place.abbreviation[1]) << 24 |
           std::uint64_t(place.zip);
}

// The places of the ranked table whose value moved from changeFrom's; the
// table whose check failed, or null.
static const TaxYearTable* changedValues(const TaxYearTable& table, const RankRequest& request,
                                         const TableReading& intact, const TableReading& intactFrom,
                                         std::vector<PlaceValue>& values, std::size_t& unavailable) {
    struct Earlier {
        MeasureValue value;
        bool matched;
    };
    std::unordered_map<std::uint64_t, Earlier> earlier;
    const TaxYearTable& from = *request.changeFrom;
    const bool read = forEachScopePlace(
        from, request, request.changeFromMeasure,
        [&](const PlaceBands& place) {
            earlier[placeNumber(place)] = {
                placeBandValue(from, request.changeFromMeasure, place, request.band, request.changeFromFactor), false};
        },
        intactFrom);
    if (!read) return &from;
    const bool readLater = forEachScopePlace(
        table, request, request.measure,
        [&](const PlaceBands& place) {
            const MeasureValue to = placeBandValue(table, request.measure, place, request.band, request.dollarFactor);
            const auto found = earlier.find(placeNumber(place));
            const MeasureValue a = found == earlier.end() ? MeasureValue{0.0, false} : found->second.value;
            if (found != earlier.end()) found->second.matched = true;
            const MeasureValue change =
                request.percent ? percentChange(a, to) : MeasureValue{to.value - a.value, a.available && to.available};
            if (change.available)
                values.push_back({place.abbreviation, place.zip, change.value, 0, 0, a.value, to.value});
            else
                ++unavailable;
        },
        intact);
    for (const auto& [number, place] : earlier) unavailable += place.matched ? 0 : 1;
    return readLater ? nullptr : &table;
}

Ranking rankPlaces(const TaxYearTable& table, const RankRequest& request, const TableReading& intact,
                   const TableReading& intactFrom) {
    Ranking ranking;
    std::vector<PlaceValue> values;
    // A place has a record per band it has: room for every place at once,
    // rather than a list copied as it grows (pages not written cost nothing).
    values.reserve(std::size_t(table.recordCount / bandCount) + 1);
    if (request.changeFrom != nullptr) {
        ranking.damaged = changedValues(table, request, intact, intactFrom, values, ranking.unavailable);
        ranking.intact = ranking.damaged == nullptr;
    } else {
        ranking.intact = forEachScopePlace(
            table, request, request.measure,
            [&](const PlaceBands& place) {
                PlaceValue value{};
                if (rankedValue(table, request, place, value))
                    values.push_back(value);
                else
                    ++ranking.unavailable;
            },
            intact);
        if (!ranking.intact) ranking.damaged = &table;
    }
    if (!ranking.intact) return ranking;
    ranking.ranked = values.size();

    // The places came in key order; among equal values that order stays.
    const auto shownFirst = [&](const PlaceValue* a, const PlaceValue* b) {
        if (a->value != b->value) return request.fromBottom ? a->value < b->value : a->value > b->value;
        return a < b;
    };
    std::size_t shown = std::min(request.limit, values.size());
    std::vector<const PlaceValue*> order(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) order[i] = &values[i];
    std::partial_sort(order.begin(), order.begin() + std::ptrdiff_t(shown), order.end(), shownFirst);

    // The places past the cut that are equal to the last one shown.
    std::size_t equalToLastNotShown = 0;
    if (shown > 0)
        for (std::size_t i = shown; i < order.size(); ++i) equalToLastNotShown += order[i]->value == order[shown - 1]->value;
    if (request.withTies && equalToLastNotShown > 0) {
        // They follow the last one shown in key order.
        std::sort(order.begin() + std::ptrdiff_t(shown), order.end(), shownFirst);
        shown += equalToLastNotShown;
        equalToLastNotShown = 0;
    }
    ranking.tiedPastCut = equalToLastNotShown;

    // Equal values share a rank: one more than the places ranked above them.
    // From the top, those are all before the first equal one shown; from the
    // bottom, all but the places at or below the value, of which only the
    // highest value shown may have some not shown.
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
                                  value.value, value.count, value.total, value.from, value.to});
    }
    return ranking;
}
