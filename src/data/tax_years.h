#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "data/measure_catalogue.h"

// Where a year's table comes from, strongest first: the published IRS file,
// matched to its SHA-256 below; a file in its layout that did not match,
// converted all the same on request; or a synthetic stand-in. The build
// decides, by what its table step found.
enum class TableOrigin { published, publishedUnverified, standIn };

// What a result drawn from tables of both origins can claim: no more than
// the less certain of them.
constexpr TableOrigin weakerOrigin(TableOrigin a, TableOrigin b) { return a > b ? a : b; }

// The IRS's own file of a year, by which the build knows it from a
// look-alike before converting it.
struct PublishedFile {
    std::uint64_t size;       // in bytes; 0 where not yet known, and then the file that matches tells it
    const char* sha256;       // lower-case hexadecimal
    std::uint64_t dataRows;   // rows after the header, one record each
};

// One tax year the build knows: everything that differs from one year to the
// next apart from the table's bytes.
struct TaxYear {
    int year;
    int resourceId;                 // of its RT_RCDATA table
    const MeasureDef* catalogue;    // the columns of its records, in order
    std::uint64_t measureCount;
    const char* publishedFile;      // the IRS file its table is converted from
    TableOrigin origin;
    // CPI-U, U.S. city average, all items, annual average (1982-84 = 100), of
    // the Bureau of Labor Statistics: what turns one year's dollars into
    // another's. 0 where it is not known, and then nothing is converted.
    double consumerPriceIndex = 0.0;
    PublishedFile published = {0, nullptr, 0};
};

// Every year the build knows, oldest first; the year list shows them in this
// order and the window starts on the last, the latest.
std::span<const TaxYear> taxYears();

// The built-in years alone, whatever taxYears() a build links (a test build
// adds a year of its own to these).
std::span<const TaxYear> builtInTaxYears();

const TaxYear& latestTaxYear();

// The entry of a year, or null for a year the build does not know.
const TaxYear* findTaxYear(int year);

// The entry at a position of the year list; any position outside it (no
// selection, CB_ERR) means the oldest year.
const TaxYear& taxYearAt(std::int64_t position);

// "2023": the year as the year list and the comparison text show it.
std::u16string yearText(const TaxYear& year);

// "soi2023.bin": the name of the year's table file, as the build makes it
// and the native tools find it (the build asks `soi-table years`).
std::string tableFileName(const TaxYear& year);
