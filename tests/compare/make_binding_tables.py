#!/usr/bin/env python3
"""Writes the one table that the binding test embeds, as the latest year's:
California and Texas statewide, all six bands, with N1 = 1000 * band
(California) and 1500 * band (Texas) and every other value 0. No other year
gets a table, so they are unavailable.

Usage: make_binding_tables.py OUTFILE MEASURE_COUNT
"""
import os
import sys

sys.dont_write_bytecode = True   # the imported format module leaves no cache in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
import soi_table_format as fmt  # noqa: E402


def main():
    measures = int(sys.argv[2])
    out = bytearray()
    for state, step in (("CA", 1000), ("TX", 1500)):
        for band in range(1, 7):
            out += fmt.record_bytes(fmt.record_key(state, 0, band), [step * band] + [0] * (measures - 1))
    with open(sys.argv[1], "wb") as f:
        f.write(out)


main()
