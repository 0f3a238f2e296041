#include "analysis/zip_places.h"

#include <algorithm>
#include <array>

#include "compare/state_table.h"

static RecordKey keyAt(const TaxYearTable& table, std::uint64_t index) {
    return readRecordKey(table.records + index * table.recordSize);
}

static bool checked(const TaxYearTable& table, const TableBytesCheck& intact, std::uint64_t first,
                    std::uint64_t count) {
    return !intact || intact(first * table.recordSize, count * table.recordSize);
}

// The first record whose key is not below target; each key read is checked
// first, and false where a check fails.
static bool firstRecordFrom(const TaxYearTable& table, RecordKey target, const TableBytesCheck& intact,
                            std::uint64_t& first) {
    std::uint64_t lo = 0;
    std::uint64_t hi = table.recordCount;
    while (lo < hi) {
        const std::uint64_t mid = lo + (hi - lo) / 2;
        if (!checked(table, intact, mid, 1)) return false;
        if (keyAt(table, mid) < target)
            lo = mid + 1;
        else
            hi = mid;
    }
    first = lo;
    return true;
}

static std::uint64_t firstRecordFrom(const TaxYearTable& table, RecordKey target) {
    std::uint64_t first = 0;
    firstRecordFrom(table, target, {}, first);
    return first;
}

// Band 0 sorts before every band of its place.
static RecordKey placeStart(const char16_t* abbreviation, std::int32_t zip) {
    return makeRecordKey(abbreviation[0], abbreviation[1], zip, 0);
}

// The stateTable abbreviation of each state of keyOrderStates.
static const std::array<const char16_t*, keyOrderStateCount>& abbreviationsInKeyOrder() {
    static const std::array<const char16_t*, keyOrderStateCount> abbreviations = [] {
        std::array<const char16_t*, keyOrderStateCount> byKey{};
        for (const StateEntry& state : stateTable)
            byKey[std::size_t(keyOrderStateIndex(state.abbreviation[0], state.abbreviation[1]))] =
                state.abbreviation;
        return byKey;
    }();
    return abbreviations;
}

PlaceBands* PlaceGathering::placeOf(RecordKey key, std::int32_t& band) {
    const DecodedKey decoded = decodeRecordKey(key);
    if (decoded.stateCode != stateCodeOfLast_) {
        state_ = keyOrderStateIndex(decoded);
        stateCodeOfLast_ = decoded.stateCode;
    }
    if (state_ < 0 || !isBand(decoded.band) || isReservedZip(decoded.zip)) return nullptr;
    const std::uint64_t placeNumber = std::uint64_t(state_) * std::uint64_t(zipNumberCount) + std::uint64_t(decoded.zip);
    if (placeNumber != placeOfLast_) {
        finish();
        place_ = {abbreviationsInKeyOrder()[std::size_t(state_)], decoded.zip, {}};
        placeOfLast_ = placeNumber;
    }
    band = decoded.band;
    return &place_;
}

void PlaceGathering::finish() {
    if (placeOfLast_ != ~std::uint64_t(0)) visit_(place_);
}

// A walk reads the key and a few values near it from every record, 660
// bytes apart, which the processor does not fetch ahead on its own; asked
// to, a walk of the whole table took a fifth less time.
static constexpr std::uint64_t prefetchAhead = 16;
static constexpr std::uint64_t cacheLine = 64;
// The records checked at a time: a piece small enough to stay in the cache
// between its check and its walk.
static constexpr std::uint64_t checkedPiece = 256 * 1024;

// The places of records [first, last), each once, in key order; a record
// of no listed state or band, which only a malformed table holds, is passed.
static bool visitPlaces(const TaxYearTable& table, std::uint64_t first, std::uint64_t last,
                        const std::function<void(const PlaceBands&)>& visit, const TableBytesCheck& intact) {
    const std::uint64_t piece = std::max<std::uint64_t>(1, checkedPiece / table.recordSize);
    PlaceGathering places(visit);
    for (std::uint64_t i = first; i < last; ++i) {
        if ((i - first) % piece == 0 && !checked(table, intact, i, std::min(piece, last - i))) return false;
        if (i + prefetchAhead < last) {
            const unsigned char* ahead = table.records + (i + prefetchAhead) * table.recordSize;
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + cacheLine);
        }
        std::int32_t band = 0;
        if (PlaceBands* place = places.placeOf(keyAt(table, i), band))
            place->bands[band - 1] = recordValuesOf(table.records + i * table.recordSize);
    }
    places.finish();
    return true;
}

bool forEachZipPlace(const TaxYearTable& table, const char16_t* abbreviation,
                     const std::function<void(const PlaceBands&)>& visit, const TableBytesCheck& intact) {
    if (abbreviation == nullptr) return visitPlaces(table, 0, table.recordCount, visit, intact);
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    return firstRecordFrom(table, placeStart(abbreviation, stateTotalZip + 1), intact, first) &&
           firstRecordFrom(table, placeStart(abbreviation, remainderZip), intact, last) &&
           visitPlaces(table, first, last, visit, intact);
}

bool forEachZipPlaceReading(const TaxYearTable& table, const char16_t* abbreviation,
                            const std::vector<std::uint64_t>& columns,
                            const std::function<void(const PlaceBands&)>& visit, const TableReading& reading) {
    if (reading.columns) return reading.columns(abbreviation, columns, visit);
    return forEachZipPlace(table, abbreviation, visit, reading.intact);
}

std::vector<PlaceBands> stateTotals(const TaxYearTable& table) {
    std::vector<PlaceBands> totals;
    for (const char16_t* abbreviation : abbreviationsInKeyOrder()) {
        PlaceBands total{abbreviation, stateTotalZip, {}};
        for (std::int32_t band = 1; band <= bandCount; ++band)
            total.bands[band - 1] = findRecord(table, abbreviation, stateTotalZip, band);
        totals.push_back(total);
    }
    return totals;
}

const char16_t* stateHoldingZip(const TaxYearTable& table, std::int32_t zip) {
    // Every state has a total and a remainder; neither is a ZIP code.
    if (isReservedZip(zip) || zip < 0 || zip >= zipNumberCount) return nullptr;
    for (const char16_t* abbreviation : abbreviationsInKeyOrder()) {
        const std::uint64_t first = firstRecordFrom(table, placeStart(abbreviation, zip));
        if (first < table.recordCount && keyAt(table, first) < placeStart(abbreviation, zip + 1)) return abbreviation;
    }
    return nullptr;
}

PlaceSelection placeOf(const char16_t* abbreviation, std::int32_t zip) {
    std::u16string zipText;
    if (zip != stateTotalZip) {
        zipText.assign(zipLength, u'0');
        for (std::size_t digit = zipLength; digit-- > 0; zip /= 10) zipText[digit] = char16_t(u'0' + zip % 10);
    }
    return validatePlace(stateListIndex(abbreviation), zipText);
}

bool stateZips(const TaxYearTable& table, const char16_t* abbreviation, std::vector<ZipSummary>& zips,
               const TableReading& reading) {
    const AnalysisMeasure returns =
        columnMeasure(table, findMeasureCode(table.measures, table.measureCount, u"N1"));
    zips.clear();
    std::vector<std::uint64_t> columns;
    appendMeasureColumns(returns, columns);
    return forEachZipPlaceReading(
        table, abbreviation, columns,
        [&](const PlaceBands& place) {
            ZipSummary summary{place.zip, allBandsValue(table, returns, place.bands, 1.0), 0};
            for (const RecordValues values : place.bands) summary.bands += values != nullptr;
            zips.push_back(summary);
        },
        reading);
}

MeasureValue placeBandValue(const TaxYearTable& table, const AnalysisMeasure& measure, const PlaceBands& place,
                            int band, double dollarFactor) {
    return band == 0 ? allBandsValue(table, measure, place.bands, dollarFactor)
                     : analysisValue(table, measure, place.bands[band - 1], dollarFactor);
}
