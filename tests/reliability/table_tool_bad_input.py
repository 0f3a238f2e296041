"""Bad input to the table tool, beyond the refused CSV cells and broken
tables that tests/data covers: damaged or unusual whole files. Each case
either converts to exactly the table of the clean file or stops with one
message line naming the file, and a stopped conversion leaves no file
behind. Files the tool must not lose or wait on (its own input as its
output, a FIFO for a table, "-"), and names of files that would break a
message, are run the same way.

usage: table_tool_bad_input.py SOI_TABLE"""

import hashlib
import os
import socket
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
    """The tool run to its end; a run that waits past the timeout fails the
    test rather than hanging it."""
    def __init__(self, directory, *arguments, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE):
        try:
            done = subprocess.run([TOOL] + list(arguments), cwd=directory, stdin=stdin, stdout=stdout,
                                  stderr=subprocess.PIPE, timeout=60)
        except subprocess.TimeoutExpired:
            raise AssertionError("soi-table %s still running after 60 s" % " ".join(arguments))
        self.status = done.returncode
        self.out = done.stdout or b""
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


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def usage_error(test, run, verb, message):
    test.assertEqual((run.status, run.err), (2, "soi-table %s: %s\nTry 'soi-table %s --help'.\n" % (verb, message, verb)))


class NoFileLost(unittest.TestCase):
    def test_convert_keeps_its_input_and_every_file_that_is_no_table(self):
        same = clean_table()
        earlier = same[:-1] + bytes([same[-1] ^ 1])
        is_input = r"^%s: is the CSV being converted; name another file for the table\n$"
        no_table = r"^out\.bin: not a table of 2022, left as it is \(--force writes the table over it\)\n$"

        def linked(d):
            os.link(os.path.join(d, "in.csv"), os.path.join(d, "out.bin"))

        def symlinked(d):
            os.symlink("in.csv", os.path.join(d, "out.bin"))

        def holding(data):
            return lambda d: write(os.path.join(d, "out.bin"), data)

        cases = [
            # what, output operand, how it is made beside in.csv, options, message pattern or None for converted
            ("the input named twice", "in.csv", None, [], is_input % r"in\.csv"),
            ("the input named twice, with --force", "in.csv", None, ["--force"], is_input % r"in\.csv"),
            ("the input by another path", "./in.csv", None, [], is_input % r"\./in\.csv"),
            ("a hard link to the input", "out.bin", linked, ["--force"], is_input % r"out\.bin"),
            ("a symbolic link to the input", "out.bin", symlinked, [], is_input % r"out\.bin"),
            ("a text file", "out.bin", holding(b"notes\n"), [], no_table),
            ("an empty file", "out.bin", holding(b""), [], no_table),
            ("whole records under no key of a state", "out.bin", holding(bytes(len(same))), [], no_table),
            ("a folder", "out.bin", lambda d: os.mkdir(os.path.join(d, "out.bin")), [], no_table),
            ("a text file, with --force", "out.bin", holding(b"notes\n"), ["--force"], None),
            ("an earlier table", "out.bin", holding(earlier), [], None),
            ("nothing there", "out.bin", None, [], None),
        ]
        for what, out, make, options, expected in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as directory:
                write(os.path.join(directory, "in.csv"), CLEAN)
                if make is not None:
                    make(directory)
                before = sorted(os.listdir(directory))
                held = os.path.join(directory, "out.bin")
                kept = read(held) if os.path.isfile(held) and not os.path.islink(held) else None
                run = Run(directory, "convert", "--year", "2022", *options, "in.csv", out)
                self.assertEqual(read(os.path.join(directory, "in.csv")), CLEAN)
                if expected is None:
                    self.assertEqual((run.status, run.err), (0, ""))
                    self.assertTrue(read(held) == same, "the table differs from the clean file's")
                else:
                    one_message(self, run, expected)
                    self.assertEqual(sorted(os.listdir(directory)), before)
                    if kept is not None:
                        self.assertEqual(read(held), kept)


class NoFileHungOn(unittest.TestCase):
    def test_a_table_that_is_no_regular_file_is_refused_unopened(self):
        with tempfile.TemporaryDirectory() as directory:
            os.mkfifo(os.path.join(directory, "fifo.bin"))
            os.mkdir(os.path.join(directory, "fifos"))
            os.mkfifo(os.path.join(directory, "fifos", "soi2022.bin"))
            listening = socket.socket(socket.AF_UNIX)
            listening.bind(os.path.join(directory, "socket.bin"))
            cases = [
                # arguments, the message
                (["check", "--year", "2022", "fifo.bin"], "fifo.bin: not a regular file\n"),
                (["show", "--year", "2022", "fifo.bin", "CA", "0", "1"], "soi-table: fifo.bin: not a regular file\n"),
                (["compare", "--year", "2022", "--tables", "fifos", "CA", "TX"],
                 "soi-table: fifos/soi2022.bin: not a regular file\n"),
                (["zips", "--year", "2022", "--tables", "fifos", "CA"], "soi-table: fifos/soi2022.bin: not a regular file\n"),
                (["check", "--year", "2022", "socket.bin"], "socket.bin: not a regular file\n"),
                (["check", "--year", "2022", "/dev/zero"], "/dev/zero: not a regular file\n"),
            ]
            try:
                for arguments, message in cases:
                    with self.subTest(" ".join(arguments)):
                        run = Run(directory, *arguments)
                        self.assertEqual((run.status, run.out, run.err), (1, b"", message))
            finally:
                listening.close()

    def test_a_fifo_for_the_record_beside_a_table_is_not_waited_on(self):
        with tempfile.TemporaryDirectory() as directory:
            write(os.path.join(directory, "soi2022.bin"), clean_table())
            os.mkfifo(os.path.join(directory, "table-source.txt"))
            run = Run(directory, "compare", "--year", "2022", "--tables", ".", "CA", "TX")
            self.assertIn(run.status, (0, 1))
            self.assertTrue(run.err.endswith("\n"), run.err)


class Dash(unittest.TestCase):
    def test_dash_is_a_usage_error_where_no_stream_can_be_the_file(self):
        table_in = "a table is read in place from its file, never from standard input (-)"
        no_folder = "a folder is named by its path, never by - (standard input or output)"
        cases = [
            # verb, its arguments after the verb, the message
            ("check", ["--year", "2022", "-"], table_in),
            ("show", ["--year", "2022", "-", "CA", "0", "1"], table_in),
            ("convert", ["--year", "2022", "in.csv", "-"],
             "a table is written to a file of its own, never to standard output (-)"),
            ("record", ["--tables", ".", "-"], no_folder),
            ("compare", ["--tables", "-", "CA", "TX"], "--tables: " + no_folder),
            ("source", ["--tables=-"], "--tables: " + no_folder),
        ]
        for verb, arguments, message in cases:
            with self.subTest(verb), tempfile.TemporaryDirectory() as directory:
                write(os.path.join(directory, "in.csv"), CLEAN)
                usage_error(self, Run(directory, verb, *arguments), verb, message)
                self.assertEqual(sorted(os.listdir(directory)), ["in.csv"])

    def test_a_file_read_through_once_can_be_standard_input(self):
        same = clean_table()
        sha256 = hashlib.sha256(CLEAN).hexdigest()
        cases = [
            # what, arguments, the input, status, message pattern
            ("convert", ["convert", "--year", "2022", "-", "out.bin"], CLEAN, 0, r"^$"),
            ("convert of nothing", ["convert", "--year", "2022", "-", "out.bin"], b"", 1,
             r"^standard input:1: no header row\n$"),
            ("convert of a refused value", ["convert", "--year", "2022", "-", "out.bin"],
             CLEAN.replace(b",7,", b",7e0,", 1), 1, r"^standard input:2:\d+: \w+ value \"7e0\" is not an integer"),
            ("verify", ["verify", "--year", "2022", "-"], CLEAN, 1,
             r"^standard input is not the published 22zpallagi\.csv of 2022: it has SHA-256 %s and %d bytes, "
             % (sha256, len(CLEAN))),
        ]
        for what, arguments, data, status, message in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as directory:
                write(os.path.join(directory, "in.csv"), data)
                with open(os.path.join(directory, "in.csv"), "rb") as given:
                    run = Run(directory, *arguments, stdin=given)
                self.assertEqual(run.status, status, run.err)
                self.assertRegex(run.err, message)
                self.assertEqual(run.err.count("\n"), status)
                left = sorted(set(os.listdir(directory)) - {"in.csv"})
                self.assertEqual(left, ["out.bin"] if status == 0 else [])
                if status == 0:
                    self.assertTrue(read(os.path.join(directory, "out.bin")) == same)

    def test_synth_writes_to_standard_output_what_it_writes_to_a_file(self):
        with tempfile.TemporaryDirectory() as directory:
            with open(os.path.join(directory, "piped.csv"), "wb") as out:
                piped = Run(directory, "synth", "--year", "2022", "-", stdout=out)
            named = Run(directory, "synth", "--year", "2022", "named.csv")
            self.assertEqual((piped.status, piped.err, named.status, named.err), (0, "", 0, ""))
            self.assertEqual(sorted(os.listdir(directory)), ["named.csv", "piped.csv"])
            digests = [hashlib.sha256(read(os.path.join(directory, n))).hexdigest() for n in ("piped.csv", "named.csv")]
            self.assertEqual(digests[0], digests[1])


class PathsInMessages(unittest.TestCase):
    def test_every_path_is_one_line_of_text_cut_in_its_middle(self):
        long_folder = "d" * 2000 + "/" + "e" * 3000
        long_file = "f/" * 2500 + "x.bin"

        def cut(path):
            return path[:100] + "\u2026" + path[-99:]

        cases = [
            # what, arguments, the message
            ("a line end, ESC and BEL in --tables", ["compare", "--tables", "a\nb\x1b[31m\x07", "CA", "TX"],
             "soi-table: a\ufffdb\ufffd[31m\ufffd: no such folder\n"),
            ("a line end in a table file", ["check", "--year", "2022", "t\nx.bin"], "t\ufffdx.bin: no such file\n"),
            ("a tab in a table's folder", ["show", "--year", "2022", "no\tsuch/x.bin", "CA", "0", "1"],
             "soi-table: no\ufffdsuch: no such folder\n"),
            ("bytes that are no text", ["check", "--year", "2022", b"\xff\xfe.bin"], "\ufffd\ufffd.bin: no such file\n"),
            ("ESC in the CSV", ["convert", "--year", "2022", "in\x1b.csv", "out.bin"],
             "in\ufffd.csv: cannot open: No such file or directory\n"),
            ("a line end in the table to write", ["convert", "--year", "2022", "in.csv", "no\nsuch/out.bin"],
             "no\ufffdsuch/out.bin: cannot create: No such file or directory\n"),
            ("a line end in the CSV to check", ["verify", "--year", "2022", "a\rb.csv"],
             "a\ufffdb.csv: cannot read: No such file or directory\n"),
            ("a long --tables", ["compare", "--tables", long_folder, "CA", "TX"],
             "soi-table: %s: cannot read: File name too long\n" % cut(long_folder + "/soi2023.bin")),
            ("a long table file", ["check", "--year", "2022", long_file],
             "%s: cannot read: File name too long\n" % cut(long_file)),
        ]
        for what, arguments, message in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as directory:
                write(os.path.join(directory, "in.csv"), CLEAN)
                run = Run(directory, *arguments)
                self.assertEqual((run.status, run.err), (1, message))


if __name__ == "__main__":
    TOOL = os.path.abspath(sys.argv[1])
    CLEAN = csv([header()] + rows())
    unittest.main(argv=sys.argv[:1], verbosity=2)
