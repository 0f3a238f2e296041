#include "analysis/place_rows.h"

static PlaceRow rowOf(const TaxYearTable& table, const PlaceBands& place, int band) {
    return {place.abbreviation, place.zip, table.year.year, band, {}};
}

bool appendPlaceRows(const TaxYearTable& table, const PlaceBands& place, const RowMeasures& measures,
                     RowBands bands, std::vector<PlaceRow>& rows) {
    const std::size_t count = measures.measures.size();
    if (bands.allTogether) {
        // A place lacking a band has no total: compare's rule.
        for (const RecordValues values : place.bands)
            if (values == nullptr) return true;
        PlaceRow row = rowOf(table, place, 0);
        for (std::size_t i = 0; i < count; ++i)
            row.values.push_back(allBandsValue(table, measures.measures[i], place.bands, measures.dollarFactors[i]));
        rows.push_back(std::move(row));
        return false;
    }
    bool lacking = false;
    for (int band = 1; band <= bandCount; ++band) {
        if (bands.band != 0 && band != bands.band) continue;
        const RecordValues values = place.bands[band - 1];
        if (values == nullptr) {
            lacking = true;
            continue;
        }
        PlaceRow row = rowOf(table, place, band);
        for (std::size_t i = 0; i < count; ++i)
            row.values.push_back(analysisValue(table, measures.measures[i], values, measures.dollarFactors[i]));
        rows.push_back(std::move(row));
    }
    return lacking;
}
