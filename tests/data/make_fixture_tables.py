#!/usr/bin/env python3
"""Writes the small tables that the resource test embeds.

Usage: make_fixture_tables.py OUTDIR

Value i of record r in year Y is (Y - 2000) * 1000 + r * 100 + i, so the
test can tell records, columns and years apart.
"""
import os
import sys

sys.dont_write_bytecode = True   # the imported format module leaves no cache in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
import soi_table_format as fmt  # noqa: E402

RECORDS = {
    2022: [("AK", 0, 1), ("CA", 90210, 3), ("WY", 99999, 6)],
    2023: [("AK", 0, 1), ("WI", 53706, 6)],
}


def table(year):
    measures = len(fmt.codes(year))
    out = bytearray()
    for r, place in enumerate(RECORDS[year]):
        out += fmt.record_bytes(fmt.record_key(*place), [(year - 2000) * 1000 + r * 100 + i for i in range(measures)])
    return bytes(out)


def main():
    outdir = sys.argv[1]
    for year in RECORDS:
        with open("%s/fixture%d.bin" % (outdir, year), "wb") as f:
            f.write(table(year))
    # One whole 2022 record and the start of another: not a whole number of records.
    with open("%s/fixture2022-short.bin" % outdir, "wb") as f:
        f.write(table(2022)[: fmt.record_size(len(fmt.codes(2022))) + 4])


main()
