#!/usr/bin/env python3
"""Writes the one table that the binding test embeds: 2023, California and
Texas statewide, all six bands, with N1 = 1000 * band (California) and
1500 * band (Texas) and every other value 0. No 2022 table is written, so
that year is unavailable.

Usage: make_binding_tables.py OUTFILE
"""
import struct
import sys

MEASURES_2023 = 163


def key(state, zip_code, band):
    return ((ord(state[0]) * 128 + ord(state[1])) * 100000 + zip_code) * 8 + band


def main():
    out = bytearray()
    for state, step in (("CA", 1000), ("TX", 1500)):
        for band in range(1, 7):
            out += struct.pack("<Q", key(state, 0, band))
            out += struct.pack("<%di" % MEASURES_2023, step * band, *([0] * (MEASURES_2023 - 1)))
    with open(sys.argv[1], "wb") as f:
        f.write(out)


main()
