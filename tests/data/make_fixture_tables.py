#!/usr/bin/env python3
"""Writes the small tables that the resource test embeds, one per year of the
years table.

Usage: make_fixture_tables.py OUTDIR TAX_YEARS_TXT

TAX_YEARS_TXT is the table tool's list of years (year, resource id, measure
count, published file). Value i of record r in year Y is (Y - 2000) * 1000 +
r * 100 + i, so the test can tell records, columns and years apart. The
oldest year holds three records, every later one two; OUTDIR/short.bin is
one whole record of the oldest year and the start of another.
"""
import os
import sys

sys.dont_write_bytecode = True   # the imported format module leaves no cache in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
import soi_table_format as fmt  # noqa: E402
import tax_year_lines  # noqa: E402

OLDEST_RECORDS = [("AK", 0, 1), ("CA", 90210, 3), ("WY", 99999, 6)]
LATER_RECORDS = [("AK", 0, 1), ("WI", 53706, 6)]


def table(year, measures, records):
    out = bytearray()
    for r, place in enumerate(records):
        out += fmt.record_bytes(fmt.record_key(*place), [(year - 2000) * 1000 + r * 100 + i for i in range(measures)])
    return bytes(out)


def main():
    outdir, years_file = sys.argv[1], sys.argv[2]
    years = [(listed["year"], listed["measures"]) for listed in tax_year_lines.of_file(years_file)]
    for position, (year, measures) in enumerate(years):
        data = table(int(year), int(measures), OLDEST_RECORDS if position == 0 else LATER_RECORDS)
        with open("%s/fixture%s.bin" % (outdir, year), "wb") as f:
            f.write(data)
        if position == 0:
            with open("%s/short.bin" % outdir, "wb") as f:
                f.write(data[: fmt.record_size(int(measures)) + 4])


main()
