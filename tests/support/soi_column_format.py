"""The column form of a table file as the tests know it, written down apart
from the tool's code so that a fault there cannot hide here.

The file is whole blocks of 4096 bytes followed by one 64-bit hash per
block. Block 0 holds the header, the rest of it zero:

    offset  width  field
    0       8      b"SOICOLS1"
    8       8      measure count N, unsigned
    16      8      record count R, unsigned
    24      8      size in bytes of the row table it was made from
    32      64     that table's SHA-256, lower-case hexadecimal ASCII

From block 1 the R keys (unsigned 64-bit, in the table's order), then for
each measure i of the catalogue its R values (signed 32-bit, the table's
values of column i in the same order), each starting on a block of its own,
zeros up to the next block. All little-endian.
"""

import mmap
import struct

BLOCK = 4096
MAGIC = b"SOICOLS1"


def whole_blocks(size):
    return -(-size // BLOCK) * BLOCK


class Layout:
    """Where a table of record_count records of measure_count values puts
    everything in its column form."""

    def __init__(self, record_count, measure_count):
        self.record_count = record_count
        self.measure_count = measure_count
        self.keys = BLOCK
        self.first_column = self.keys + whole_blocks(8 * record_count)
        self.stride = whole_blocks(4 * record_count)
        self.hashes = self.first_column + measure_count * self.stride
        self.size = self.hashes + self.hashes // BLOCK * 8

    def column(self, measure):
        return self.first_column + measure * self.stride


def header(data):
    """(measure count, record count, table size, table SHA-256) of a column
    file's bytes, or None when it does not begin with the magic."""
    if data[:8] != MAGIC:
        return None
    measures, records, table_size = struct.unpack_from("<QQQ", data, 8)
    return measures, records, table_size, bytes(data[32:96]).decode("ascii")


def strided(data, start, stride, count, width):
    """The width bytes at start, start + stride, ... (count of them), side by
    side."""
    out = bytearray(width * count)
    for byte in range(width):
        out[byte::width] = data[start + byte:start + byte + stride * (count - 1) + 1:stride]
    return bytes(out)


def differences(table, columns):
    """What in the column file's bytes (columns) is not the column form of
    table (a soi_table_format.Table) apart from the header's SHA-256 and the
    block hashes: a list of texts, empty when all of it is."""
    layout = Layout(table.count, len(table.codes))
    found = []
    if len(columns) != layout.size:
        return ["%d bytes, not %d" % (len(columns), layout.size)]
    head = header(columns)
    if head is None or head[:3] != (len(table.codes), table.count, len(table.data)):
        found.append("header %r" % (head,))
    if any(columns[96:BLOCK]):
        found.append("the header's block is not zero past the header")
    keys = strided(table.data, 0, table.size, table.count, 8)
    if columns[layout.keys:layout.keys + len(keys)] != keys:
        found.append("the keys")
    for measure, code in enumerate(table.codes):
        values = strided(table.data, 8 + 4 * measure, table.size, table.count, 4)
        start = layout.column(measure)
        if columns[start:start + len(values)] != values:
            found.append("the values of %s" % code)
        if any(columns[start + len(values):start + layout.stride]):
            found.append("the gap after %s" % code)
    return found


def mapped(path):
    with open(path, "rb") as f:
        return mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ)
