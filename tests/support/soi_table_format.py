"""The table file format as the tests know it, written down apart from the
application's code so that a fault there cannot hide here.

A table file is the plain concatenation of its records, sorted strictly
ascending by key, with no header or filler. A record of a year with N
measures is 8 + 4 * N bytes, all little-endian:

    offset      width  field
    0           8      key, unsigned: ((c0 * 128 + c1) * 100000 + zip) * 8 + band
    8 + 4 * i   4      value of catalogue entry i, signed

c0 and c1 are the character codes of the state's two letters, zip is 0 for
the state as a whole, band is 1 to 6. The catalogue of each year, in column
order, is the checked-in file tests/data/catalogues/YEAR.tsv.
"""

import mmap
import os
import struct

CATALOGUE_DIR = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "data", "catalogues")
KEY = struct.Struct("<Q")

# The 50 states and DC, in the order of their keys (that of their letters).
STATES = ["AK", "AL", "AR", "AZ", "CA", "CO", "CT", "DC", "DE", "FL", "GA", "HI", "IA", "ID", "IL", "IN", "KS",
          "KY", "LA", "MA", "MD", "ME", "MI", "MN", "MO", "MS", "MT", "NC", "ND", "NE", "NH", "NJ", "NM", "NV",
          "NY", "OH", "OK", "OR", "PA", "RI", "SC", "SD", "TN", "TX", "UT", "VA", "VT", "WA", "WI", "WV", "WY"]


def measure_value(record, code):
    """The value a cell shows of CODE (None for the derived average, wages
    over wage returns) on a record's {code: value}: amounts are stored in
    thousands of dollars. None when the record or the average's wage returns
    are missing."""
    if record is None:
        return None
    if code is None:
        return record["A00200"] * 1000.0 / record["N00200"] if record["N00200"] > 0 else None
    return record[code] * (1000.0 if code.startswith("A") else 1.0)


def catalogue(year):
    """The year's entries as (code, description), in column order."""
    entries = []
    with open(os.path.join(CATALOGUE_DIR, "%d.tsv" % year), encoding="utf-8") as f:
        for line in f:
            position, code, description = line.rstrip("\n").split("\t")
            if int(position) != len(entries):
                raise ValueError("%d.tsv: entry %d has position %s" % (year, len(entries), position))
            entries.append((code, description))
    return entries


def codes(year):
    return [code for code, _ in catalogue(year)]


def record_size(measure_count):
    return 8 + 4 * measure_count


def record_key(state, zip_number, band):
    return ((ord(state[0]) * 128 + ord(state[1])) * 100000 + zip_number) * 8 + band


def decode_key(key):
    """(state, zip number, band) of a key."""
    state_code = key // 800000
    return chr(state_code // 128) + chr(state_code % 128), key // 8 % 100000, key % 8


def record_bytes(key, values):
    return KEY.pack(key) + struct.pack("<%di" % len(values), *values)


class Table:
    """One year's table file, mapped and read in place; entries, when given,
    stand for the year's catalogue file."""

    def __init__(self, path, year, entries=None):
        self.codes = [code for code, _ in entries] if entries is not None else codes(year)
        self.size = record_size(len(self.codes))
        self.values = struct.Struct("<%di" % len(self.codes))
        with open(path, "rb") as f:
            self.data = mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ)
        if len(self.data) % self.size:
            raise ValueError("%s: %d bytes is no whole number of %d-byte records" % (path, len(self.data), self.size))
        self.count = len(self.data) // self.size

    def key(self, index):
        return KEY.unpack_from(self.data, index * self.size)[0]

    def first_not_below(self, target):
        """The index of the first record whose key is not below target
        (count when there is none)."""
        low, high = 0, self.count
        while low < high:
            middle = (low + high) // 2
            if self.key(middle) < target:
                low = middle + 1
            else:
                high = middle
        return low

    def values_at(self, index):
        """{code: value} of the record at index."""
        return dict(zip(self.codes, self.values.unpack_from(self.data, index * self.size + 8)))

    def record(self, state, zip_number, band):
        """{code: value} of the record, or None when the table has none."""
        target = record_key(state, zip_number, band)
        index = self.first_not_below(target)
        if index == self.count or self.key(index) != target:
            return None
        return self.values_at(index)
