#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "compare/place_selection.h"
#include "data/measure_value.h"
#include "data/tax_year_table.h"

// The places of a table read by walking its records in key order, for the
// questions that no single lookup answers: which ZIP codes a state has,
// which state has a ZIP code, every ZIP code of the country.

// Whether bytes [offset, offset + size) of the table are intact, asked
// before a walk reads them; an empty one takes every byte as it is.
using TableBytesCheck = std::function<bool(std::uint64_t offset, std::uint64_t size)>;

// One place with its records band by band, null where it has none.
struct PlaceBands {
    const char16_t* abbreviation;   // a stateTable row's, static
    std::int32_t zip;
    RecordValues bands[bandCount];
};

// The measure's value of a place in one band (1 to 6) or over all of them
// (0), unavailable where it has none.
MeasureValue placeBandValue(const TaxYearTable& table, const AnalysisMeasure& measure, const PlaceBands& place,
                            int band, double dollarFactor);

// A share or a percentile as a percentage.
inline constexpr double hundredPercent = 100.0;

// The ZIP places of one state (abbreviation) or of every state (null), in
// key order, each visited as soon as its records are read, while they are
// still in the cache; the state totals and the remainders are no ZIP places.
// Every key and record it reads is checked first, a piece at a time just
// before it is read, so that the bytes are read from memory once; false,
// and the walk stopped, where a check fails.
bool forEachZipPlace(const TaxYearTable& table, const char16_t* abbreviation,
                     const std::function<void(const PlaceBands&)>& visit, const TableBytesCheck& intact = {});

// The records of a walk in key order gathered into ZIP places, each visited
// once its last record has come; records of no listed state or band, which
// only a malformed table holds, the state totals and the remainders are
// passed.
class PlaceGathering {
public:
    explicit PlaceGathering(const std::function<void(const PlaceBands&)>& visit) : visit_(visit) {}
    // The place of the record with this key, the one before visited first
    // when this one begins another; null for a record passed. band is the
    // record's.
    PlaceBands* placeOf(RecordKey key, std::int32_t& band);
    // Visits the last place.
    void finish();

private:
    const std::function<void(const PlaceBands&)>& visit_;
    PlaceBands place_{};
    std::uint64_t placeOfLast_ = ~std::uint64_t(0);
    // The records of a state follow each other: its letters are looked up
    // once, not for each of its records.
    std::uint64_t stateCodeOfLast_ = ~std::uint64_t(0);
    int state_ = -1;
};

// A walk of a table's column form: the places forEachZipPlace visits, in its
// order, with the values of the catalogue positions given and no others; a
// visit keeps none of a place's record pointers past the visit. False where
// a check of its bytes failed.
using ColumnWalk = std::function<bool(const char16_t* abbreviation, const std::vector<std::uint64_t>& columns,
                                      const std::function<void(const PlaceBands&)>& visit)>;

// How a walk reads a table: by its column form where it has one, else by
// its records, each piece checked with intact.
struct TableReading {
    TableReading() = default;
    TableReading(TableBytesCheck check, ColumnWalk walk = {}) : intact(std::move(check)), columns(std::move(walk)) {}
    TableBytesCheck intact;
    ColumnWalk columns;
};

// forEachZipPlace for a visit that reads the given columns alone.
bool forEachZipPlaceReading(const TaxYearTable& table, const char16_t* abbreviation,
                            const std::vector<std::uint64_t>& columns,
                            const std::function<void(const PlaceBands&)>& visit, const TableReading& reading);

// The state total of every state, in key order.
std::vector<PlaceBands> stateTotals(const TaxYearTable& table);

// The state whose records hold the ZIP code (a ZIP code lies in one
// state), as its stateTable abbreviation, or null when none does.
const char16_t* stateHoldingZip(const TaxYearTable& table, std::int32_t zip);

// The place the window reads for a state and a ZIP number (0: the state
// total), with its label: "California", "CA 01001".
PlaceSelection placeOf(const char16_t* abbreviation, std::int32_t zip);

// A ZIP code of a state as zips lists it.
struct ZipSummary {
    std::int32_t zip;
    MeasureValue returns;   // N1 over all six bands; none where it lacks a band
    int bands;              // how many of the six it has
};

// The state's ZIP codes in zips; false where a check of the bytes failed.
bool stateZips(const TaxYearTable& table, const char16_t* abbreviation, std::vector<ZipSummary>& zips,
               const TableReading& reading = {});
