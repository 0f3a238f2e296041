#!/usr/bin/env python3
"""Writes the synthetic table of the three-years build's test year: the state
total (ZIP 0) and the remainder (ZIP 99999) of every state in all six bands,
nothing else. Value i of a record is a number mixed from the key and i, so no
two records and no two columns agree by accident, and every value is
positive (the derived average needs wage returns).

Usage: make_year_table.py OUT.bin MEASURE_COUNT
"""
import os
import sys

sys.dont_write_bytecode = True   # the imported format module leaves no cache in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "support"))
import soi_table_format as fmt  # noqa: E402

def value(record_key, column):
    return (record_key * 2654435761 + column * 40503) % 900000 + 1000


def main():
    out_path, measures = sys.argv[1], int(sys.argv[2])
    out = bytearray()
    for state in fmt.STATES:
        for zip_code in (0, 99999):
            for band in range(1, 7):
                key = fmt.record_key(state, zip_code, band)
                out += fmt.record_bytes(key, [value(key, i) for i in range(measures)])
    with open(out_path, "wb") as f:
        f.write(out)


main()
