#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tables/check_place.h"
#include "data/tax_year_table.h"

// The figures of a table that its check prints, the same ones its year's
// published description gives, so a new table can be held against them.
struct ValueAt {
    std::int32_t value;
    std::uint64_t column;
};

struct TableFigures {
    std::uint64_t places = 0, totals = 0, remainders = 0, zips = 0, lackingOne = 0, lackingTwo = 0;
    std::int32_t smallestZip = 0, largestZip = 0;
    ValueAt smallest{INT32_MAX, 0}, largest{INT32_MIN, 0};
    std::int64_t wageReturnsColumn = -1;
    std::uint64_t withoutWageReturns = 0;
    std::vector<bool> negativeColumns;
    std::vector<std::string> lacking;
};

TableFigures startTableFigures(const TaxYearTable& table);
void countRecordValues(TableFigures& figures, const TaxYearTable& table, RecordValues values);
void countPlace(TableFigures& figures, const TablePlace& place);

// On stdout, one "name: value" line each, then a line per ZIP place that
// lacks bands. fileSize is the table's size in bytes.
void printTableFigures(const TableFigures& figures, const TaxYearTable& table, std::uint64_t fileSize);
