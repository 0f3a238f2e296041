"""Bad input to the table tool, beyond the refused CSV cells and broken
tables that tests/data covers: damaged or unusual whole files. Each case
either converts to exactly the table of the clean file or stops with one
message line naming the file, and a stopped conversion leaves no file
behind.

usage: table_tool_bad_input.py SOI_TABLE"""

import os
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True   # the imported format module leaves no cache in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
import soi_table_format  # noqa: E402

TOOL = None
CODES = soi_table_format.codes(2022)
LONG = 20 << 20   # longer than the tool's read block


def header(extra=("note",)):
    return ["STATE", "zipcode", "agi_stub"] + CODES + list(extra)


def rows(note=lambda r: "x"):
    out = []
    for s in soi_table_format.STATES:
        for z in (0, 99999):
            for b in range(1, 7):
                r = len(out)
                out.append([s, str(z), str(b)] + [str(r * 7 + i - 50) for i in range(len(CODES))] + [note(r)])
    return out


def csv(lines, end="\n"):
    return "".join(",".join(fields) + end for fields in lines).encode()


def published_decimals(lines):
    """The values as the published files write them, "659530.0000", and in
    the shorter forms of a zero fraction, taking turns."""
    forms = (".0000", ".00", ".", "")
    keys = 3
    return [lines[0]] + [r[:keys] + [v + forms[i % len(forms)] for i, v in enumerate(r[keys:-1])] + r[-1:]
                         for r in lines[1:]]


def columns_in_order(lines, order):
    return [[line[i] for i in order] for line in lines]


CLEAN = None   # set up once: the clean CSV's bytes


class Run:
    def __init__(self, directory, *arguments):
        done = subprocess.run([TOOL] + list(arguments), cwd=directory, capture_output=True)
        self.status = done.returncode
        self.err = done.stderr.decode("utf-8", "replace")


def converted(test, data):
    """(run, table bytes or None, names left in the folder besides in.csv)."""
    with tempfile.TemporaryDirectory() as directory:
        with open(os.path.join(directory, "in.csv"), "wb") as f:
            f.write(data)
        run = Run(directory, "convert", "--year", "2022", "in.csv", "out.bin")
        left = sorted(set(os.listdir(directory)) - {"in.csv"})
        table = None
        if "out.bin" in left:
            with open(os.path.join(directory, "out.bin"), "rb") as f:
                table = f.read()
        return run, table, left


def clean_table():
    run, table, _ = converted(None, CLEAN)
    assert run.status == 0, run.err
    return table


def one_message(test, run, expected):
    test.assertEqual(run.status, 1)
    test.assertEqual(run.err.count("\n"), 1, run.err[:300])
    test.assertTrue(run.err.endswith("\n"))
    test.assertRegex(run.err, expected)


class ConvertWholeFiles(unittest.TestCase):
    def test_each_file_converts_to_the_clean_table_or_stops_with_one_message(self):
        lines = CLEAN.split(b"\n")
        header_line = lines[0]
        last_row = lines[-2]
        cut_row = CLEAN[:len(CLEAN) - 1 - len(last_row) + last_row.index(b",", 20)]
        cut_short = r"^in\.csv:%d: the last line has no line end; the file may be cut short\n$"
        same = clean_table()
        cases = [
            # what, bytes, None for "converts to the clean table" or the message pattern
            ("empty file", b"", r"^in\.csv:1: no header row\n$"),
            ("header only", header_line + b"\n", r"^in\.csv:1: AK lacks its state total \(ZIP 0\) in bands 1,2,3,4,5,6\n$"),
            ("truncated in a row", cut_row, cut_short % (len(lines) - 1)),
            ("truncated inside the last field", CLEAN[:-2], cut_short % (len(lines) - 1)),
            ("truncated in the header", CLEAN[:len(header_line) // 2], cut_short % 1),
            ("no line end after the last row", CLEAN[:-1], cut_short % (len(lines) - 1)),
            ("UTF-8 byte-order mark", b"\xef\xbb\xbf" + CLEAN, None),
            ("byte-order mark and CR LF", b"\xef\xbb\xbf" + csv([header()] + rows(), "\r\n"), None),
            ("published four-decimal values", csv(published_decimals([header()] + rows())), None),
            ("four decimals, byte-order mark and CR LF",
             b"\xef\xbb\xbf" + csv(published_decimals([header()] + rows()), "\r\n"), None),
            ("header in lower case", csv([[n.lower() for n in header()]] + rows()), None),
            # The columns are found by their names: measures in another order,
            # or with a column of no interest between them, give the same table.
            ("measure columns reversed", csv(columns_in_order([header()] + rows(),
                                                              [0, 1, 2] + list(range(len(CODES) + 2, 2, -1)) +
                                                              [len(CODES) + 3])), None),
            ("keys after the measures, an extra column amid them",
             csv(columns_in_order([header()] + rows(),
                                  list(range(3, 3 + len(CODES) // 2)) + [len(CODES) + 3] +
                                  list(range(3 + len(CODES) // 2, 3 + len(CODES))) + [2, 0, 1])),
             None),
            ("a fraction that is not zero", CLEAN.replace(b",7,", b",7.0001,", 1),
             r'^in\.csv:2:\d+: \w+ value "7\.0001" is not an integer in the signed 32-bit range\n$'),
            ("an exponent", CLEAN.replace(b",7,", b",7e0,", 1),
             r'^in\.csv:2:\d+: \w+ value "7e0" is not an integer in the signed 32-bit range\n$'),
            ("four decimals past the 32-bit range", CLEAN.replace(b",7,", b",2147483648.0000,", 1),
             r'^in\.csv:2:\d+: \w+ value "2147483648\.0000" is not an integer in the signed 32-bit range\n$'),
            ("a point with no digit before it", CLEAN.replace(b",7,", b",.0000,", 1),
             r'^in\.csv:2:\d+: \w+ value "\.0000" is not an integer in the signed 32-bit range\n$'),
            ("quoted header names", csv([['"%s"' % n for n in header()]] + rows()), r'^in\.csv:1: missing column STATE\n$'),
            ("quoted values", csv([header()] + [[f if i != 1 else '"%s"' % f for i, f in enumerate(r)] for r in rows()]),
             r'^in\.csv:2:\d+: zipcode ""0"" is not a number from 0 to 99999\n$'),
            ("very long line in an ignored column", csv([header()] + rows(lambda r: "y" * LONG if r == 3 else "x")), None),
            ("very long value", csv([header()] + [r[:5] + ["7" * LONG] + r[6:] if i == 3 else r
                                                  for i, r in enumerate(rows())]),
             r'^in\.csv:5:\d+: %s value "7{40}\.\.\." is not an integer in the signed 32-bit range\n$' % CODES[2]),
            ("a NUL byte in a value", CLEAN.replace(b",7,", b",7\0,", 1), r"^in\.csv:2:\d+: \w+ value \"7\" is"),
        ]
        for what, data, expected in cases:
            with self.subTest(what):
                run, table, left = converted(self, data)
                if expected is None:
                    self.assertEqual((run.status, run.err), (0, ""))
                    self.assertTrue(table == same, "the table differs from the clean file's")
                else:
                    one_message(self, run, expected)
                    self.assertEqual(left, [])


if __name__ == "__main__":
    TOOL = os.path.abspath(sys.argv[1])
    CLEAN = csv([header()] + rows())
    unittest.main(argv=sys.argv[:1], verbosity=2)
