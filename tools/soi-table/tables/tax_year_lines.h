#pragma once

// A line of `soi-table years`, which the table step keeps in tax-years.txt:
// one year of the years table, its fields tab-separated in the order below
// and named as there. The build's scripts and the tests find a field by its
// name, read from between the braces below (cmake/FwTaxYearLines.cmake,
// tools/tax-year-lines.sh, tests/support/tax_year_lines.py). A published
// size of 0 is not yet known; the CPI-U annual average is what --dollars-of
// converts by.
inline constexpr const char* taxYearLineFields[] = {
    "year", "resource", "measures", "published", "table", "published-size", "published-sha256", "published-rows", "cpi",
};

// Every year's line, oldest first, on standard output.
void printTaxYearLines();
