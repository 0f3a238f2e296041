#pragma once

#include <cstdint>

#include "data/measure_catalogue.h"
#include "data/table_format.h"
#include "data/tax_years.h"

static_assert(recordSizeFor(measureCount2022) == 652);
static_assert(recordSizeFor(measureCount2023) == 660);

struct TaxYearTable {
    const TaxYear& year;            // the years-table entry it belongs to
    const MeasureDef* const measures;
    const std::uint64_t measureCount;
    const std::uint64_t recordSize;
    std::uint64_t recordCount;      // 0 = unavailable
    const unsigned char* records;   // first byte of the first record
};

// The pure half of loading: records the span as the table's records when its
// size is a whole number of records. Reads no byte of the span.
void describeTableBytes(TaxYearTable& table, const unsigned char* data, std::uint64_t size);

// A year's descriptor with no records, as a tool that reads a table file of
// its own starts from.
TaxYearTable unloadedTable(const TaxYear& year);

// The loaded table of a year; for a year the build does not know, a table
// with no catalogue that is never available. The first call loads every year
// of taxYears() (oldest first), thread-safe.
const TaxYearTable& taxYearTable(int year);

RecordValues findRecord(const TaxYearTable& table, const char16_t* abbreviation, std::int32_t zip, std::int32_t band);

#if !defined(_WIN32)
// Outside Windows the tables come from files; a process names them before its
// first taxYearTable call. A year without a file, or with a missing or
// unreadable one, is unavailable.
void useTaxYearTableFile(int year, const char* path);
#endif
