#!/usr/bin/env python3
"""Writes the small tables that the resource test embeds.

Usage: make_fixture_tables.py OUTDIR

Value i of record r in year Y is (Y - 2000) * 1000 + r * 100 + i, so the
test can tell records, columns and years apart.
"""
import struct
import sys

MEASURES = {2022: 161, 2023: 163}
RECORDS = {
    2022: [("AK", 0, 1), ("CA", 90210, 3), ("WY", 99999, 6)],
    2023: [("AK", 0, 1), ("WI", 53706, 6)],
}


def key(state, zip_code, band):
    return ((ord(state[0]) * 128 + ord(state[1])) * 100000 + zip_code) * 8 + band


def table(year):
    out = bytearray()
    for r, place in enumerate(RECORDS[year]):
        out += struct.pack("<Q", key(*place))
        out += struct.pack("<%di" % MEASURES[year], *[(year - 2000) * 1000 + r * 100 + i for i in range(MEASURES[year])])
    return bytes(out)


def main():
    outdir = sys.argv[1]
    for year in MEASURES:
        with open("%s/fixture%d.bin" % (outdir, year), "wb") as f:
            f.write(table(year))
    # One whole 2022 record and the start of another: not a whole number of records.
    with open("%s/fixture2022-short.bin" % outdir, "wb") as f:
        f.write(table(2022)[: 652 + 4])


main()
