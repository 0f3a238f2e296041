"""The tables as a user meets them through the real soi-table: tables that
cannot be used say which file and why; a damaged table is refused, naming
the file, or answered exactly as the intact one; the table build verifies
the published files by checksum and records what it made; and a build that
has nothing to do runs the table step once.

Usage: test_tables.py --tool SOI_TABLE --tables DIR
         [--published-tool TEST_SOI_TABLE --rows-tool TEST_SOI_TABLE --published DIR --table-step make-tables.cmake
          --build NATIVE_BUILD --work DIR] [--exe Fernwhistle.exe] GROUP"""

import argparse
import hashlib
import json
import os
import random
import shutil
import subprocess
import sys
import unittest
from xml.etree import ElementTree

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
import soi_column_format as columns_fmt  # noqa: E402
import soi_table_format as fmt  # noqa: E402
import version_block  # noqa: E402

config = {}
YEAR = 2023
TABLE = "soi%d.bin" % YEAR
RECORD = "table-source.txt"
BLOCKS = "soi%d.blocks" % YEAR
COLUMNS = "soi%d.columns" % YEAR


def run(arguments, env=None):
    return subprocess.run(arguments, capture_output=True, text=True, env=env, timeout=240)


def fresh(name):
    path = os.path.join(config["work"], name)
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def record_lines(folder):
    with open(os.path.join(folder, RECORD)) as record:
        return [line.rstrip("\n").split("\t") for line in record]


def copy_of_built_table(name, with_record=True, with_blocks=None):
    """A folder with a copy of the build's table of YEAR and, if asked, its
    record and block hashes as the build wrote them (the block hashes with
    the record unless asked otherwise)."""
    folder = fresh(name)
    shutil.copy(os.path.join(config["tables"], TABLE), folder)
    if with_record:
        shutil.copy(os.path.join(config["tables"], RECORD), folder)
    if with_record if with_blocks is None else with_blocks:
        shutil.copy(os.path.join(config["tables"], BLOCKS), folder)
    return folder


def flip_byte(path, offset):
    with open(path, "r+b") as f:
        f.seek(offset)
        byte = f.read(1)
        f.seek(offset)
        f.write(bytes([byte[0] ^ 1]))


def compare(folder, *places, tool=None):
    return run([tool or config["tool"], "compare", "--format", "csv", "--tables", folder] + list(places))


class BrokenTables(unittest.TestCase):
    """Each table that cannot be used: exit 1, nothing on standard output, one
    line naming the file (or folder) and the reason."""

    def test_each_names_its_file_and_reason(self):
        work = fresh("broken")
        missing = os.path.join(work, "missing")
        empty = fresh("broken/empty")
        zero = fresh("broken/zero")
        open(os.path.join(zero, TABLE), "wb").close()
        built = os.path.getsize(os.path.join(config["tables"], TABLE))
        cut = copy_of_built_table("broken/cut", with_record=False)
        os.truncate(os.path.join(cut, TABLE), built - 100)
        whole = copy_of_built_table("broken/whole-records")
        record_size = fmt.record_size(len(fmt.codes(YEAR)))
        os.truncate(os.path.join(whole, TABLE), built - 10 * record_size)
        upper = fresh("broken/upper")
        shutil.copy(os.path.join(config["tables"], TABLE), os.path.join(upper, "soi%d.BIN" % YEAR))
        folder_named = fresh("broken/folder")
        os.makedirs(os.path.join(folder_named, TABLE))
        passwd = os.path.getsize("/etc/passwd")
        cases = [
            ("no such folder", ["compare", "--tables", missing, "CA", "TX"], missing + ": no such folder"),
            ("an empty folder", ["compare", "--tables", empty, "CA", "TX"],
             os.path.join(empty, TABLE) + ": no such file"),
            ("a file as the folder", ["compare", "--tables", "/etc/passwd", "CA", "TX"], "/etc/passwd: not a folder"),
            ("a 0-byte file", ["export", "--tables", zero, "CA"], os.path.join(zero, TABLE) + ": empty"),
            ("a file cut off", ["compare", "--tables", cut, "CA", "TX"],
             "%s: size %d is not a whole number of %d-byte records" % (os.path.join(cut, TABLE), built - 100,
                                                                      record_size)),
            ("cut at a whole record", ["compare", "--tables", whole, "TX", "CA"],
             "%s: size %d, but the build wrote %d bytes (%s)" % (os.path.join(whole, TABLE),
                                                                 built - 10 * record_size, built, RECORD)),
            ("the name in capitals", ["compare", "--tables", upper, "CA", "TX"],
             "%s: no such file (there is soi%d.BIN; the name is %s)" % (os.path.join(upper, TABLE), YEAR, TABLE)),
            ("a folder of the table's name", ["compare", "--tables", folder_named, "CA", "TX"],
             os.path.join(folder_named, TABLE) + ": not a regular file"),
            ("another file as the table", ["show", "--year", str(YEAR), "/etc/passwd", "CA", "0", "1"],
             "/etc/passwd: size %d is not a whole number of %d-byte records" % (passwd, record_size)),
        ]
        for name, arguments, message in cases:
            with self.subTest(name):
                done = run([config["tool"]] + arguments)
                self.assertEqual((done.returncode, done.stdout, done.stderr), (1, "", "soi-table: " + message + "\n"))

    def test_a_copied_tool_says_where_it_looked(self):
        copied = fresh("broken/copied/bin")
        tool = os.path.join(copied, "soi-table")
        shutil.copy(config["tool"], tool)
        # The tool looks where the build keeps its tables, relative to itself.
        looked = os.path.normpath(os.path.join(copied, os.path.relpath(config["tables"], config["build"])))
        done = run([tool, "compare", "CA", "TX"])
        self.assertEqual((done.returncode, done.stdout), (1, ""))
        self.assertEqual(done.stderr, "soi-table: no tables in %s, the build's folder beside this soi-table "
                                      "(no such folder); name their folder with --tables\n" % looked)

    def test_check_holds_a_table_to_its_record(self):
        folder = copy_of_built_table("record-check")
        done = run([config["tool"], "check", "--year", str(YEAR), os.path.join(folder, TABLE)])
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(os.path.join(folder, TABLE), "rb") as table:
            sha256 = hashlib.sha256(table.read()).hexdigest()
        self.assertEqual(done.stdout.splitlines()[-1], "checksum: SHA-256 %s, as %s records it" % (sha256, RECORD))

        path = os.path.join(folder, TABLE)
        with open(path, "r+b") as f:
            f.seek(1000)
            byte = f.read(1)
            f.seek(1000)
            f.write(bytes([byte[0] ^ 1]))
        done = run([config["tool"], "check", "--year", str(YEAR), path])
        self.assertEqual((done.returncode, done.stdout), (1, ""))
        self.assertEqual(done.stderr, "%s: SHA-256 %s, but %s records %s\n" % (path, sha256_of(path), RECORD, sha256))

        os.remove(os.path.join(folder, RECORD))
        with open(path, "r+b") as f:
            f.seek(1000)
            f.write(byte)
        done = run([config["tool"], "check", "--year", str(YEAR), path])
        self.assertEqual((done.returncode, done.stderr), (0, ""))
        self.assertEqual(done.stdout.splitlines()[-1], "checksum: every block as %s holds it; no record beside the "
                                                       "file to hold its SHA-256 to (%s)" % (BLOCKS, RECORD))

        os.remove(os.path.join(folder, BLOCKS))
        done = run([config["tool"], "check", "--year", str(YEAR), path])
        self.assertEqual((done.returncode, done.stderr), (0, ""))
        self.assertEqual(done.stdout.splitlines()[-1], "checksum: neither a record nor block hashes beside the file "
                                                       "to hold it to (%s, %s); only its keys were held to their "
                                                       "order" % (RECORD, BLOCKS))


class DamagedTables(unittest.TestCase):
    """Copies of the build's table with bytes overwritten: every answer is
    refused naming the file, or is the intact table's own."""

    PLACES = [("CA", "TX"), ("MN", "MN:56168"), ("MO", "MN"), ("AK", "WY"), ("TX", "TX:75001"),
              ("WI:53706", "NY:10001"), ("WY:82002", "AK:99501")]

    def damages(self, table):
        size = table.count * table.size
        wages = 8 + 4 * fmt.codes(YEAR).index("A00200")

        def at(state, zip_number, band):
            return table.first_not_below(fmt.record_key(state, zip_number, band)) * table.size

        # (what, offset, size, whether it hits a key, whether every lookup
        # reads it): without a record only keys out of order can be seen, so
        # only those cases are held to it.
        return [
            ("1 MiB of random bytes in the middle", size // 2 - 2 ** 19, 2 ** 20, True, True),
            ("the first key", 0, 8, True, True),
            ("the last record", size - table.size, table.size, True, True),
            ("the key the search reads first", (table.count // 2) * table.size, 8, True, True),
            ("the wages of CA's state total, band 3", at("CA", 0, 3) + wages, 1, False, False),
            ("a key of MN 56168", at("MN", 56168, 2), 8, True, False),
            ("two bytes across a 4096-byte boundary", 4096 * 1000 - 1, 2, False, False),
            ("one byte far from every place asked", size // 3 + 17, 1, False, False),
        ]

    @staticmethod
    def verbs(places):
        return [["compare", "--format", "csv"] + list(places), ["export", places[0]], ["export", places[1]]]

    def check_answers(self, folder, intact, kind):
        path = os.path.join(folder, TABLE)
        outcome = []
        for places in self.PLACES:
            for verb in self.verbs(places):
                done = run([config["tool"]] + verb[:1] + ["--tables", folder] + verb[1:])
                if done.returncode == 0:
                    self.assertEqual(done.stdout, intact[tuple(verb)], "%s: %s" % (kind, verb))
                    outcome.append("same")
                else:
                    self.assertEqual((done.returncode, done.stdout), (1, ""), "%s: %s" % (kind, verb))
                    self.assertTrue(done.stderr.startswith("soi-table: %s: damaged" % path), done.stderr)
                    self.assertEqual(len(done.stderr.splitlines()), 1, done.stderr)
                    outcome.append("refused")
        return outcome

    def test_answers_are_refused_or_the_intact_tables(self):
        intact = {}
        for places in self.PLACES:
            for verb in self.verbs(places):
                done = run([config["tool"]] + verb[:1] + ["--tables", config["tables"]] + verb[1:])
                self.assertEqual(done.returncode, 0, done.stderr)
                intact[tuple(verb)] = done.stdout
        table = fmt.Table(os.path.join(config["tables"], TABLE), YEAR)
        randomness = random.Random(16)
        report = []
        # The block hashes hold the table whether or not a record lists it.
        for held, with_record, with_blocks in (("with its record", True, True),
                                               ("with its block hashes alone", False, True),
                                               ("without a record or block hashes", False, False)):
            folder = copy_of_built_table("damaged-" + held.replace(" ", "-"), with_record, with_blocks)
            path = os.path.join(folder, TABLE)
            for kind, offset, size, hits_key, read_by_all in self.damages(table):
                if not with_blocks and not hits_key:
                    continue
                with self.subTest(kind, held=held):
                    with open(path, "r+b") as f:
                        f.seek(offset)
                        original = f.read(size)
                        f.seek(offset)
                        f.write(bytes(b ^ (randomness.randrange(255) + 1) for b in original))
                    try:
                        outcome = self.check_answers(folder, intact, kind)
                    finally:
                        with open(path, "r+b") as f:
                            f.seek(offset)
                            f.write(original)
                    report.append("%s, %s: %d refused, %d as intact" % (
                        kind, held, outcome.count("refused"), outcome.count("same")))
                    if read_by_all and (with_blocks or kind != "the last record"):
                        self.assertNotIn("same", outcome, kind)
        print("\n".join(report))


def one_line(message):
    """A message as CMake wrapped it, on one line again."""
    return " ".join(message.split())


def lines_of(text):
    return [line.split("\t") for line in text.splitlines()]


def text_of(lines):
    return "".join("\t".join(fields) + "\n" for fields in lines)


def built_tables_to_record(name):
    """A folder of the build's tables (linked, for no table is written) with
    copies of their record and block hashes, which recording writes again."""
    folder = fresh(name)
    for name in os.listdir(config["tables"]):
        if name.endswith(".bin"):
            os.link(os.path.join(config["tables"], name), os.path.join(folder, name))
        elif name.endswith((".blocks", ".txt")):
            shutil.copy(os.path.join(config["tables"], name), folder)
    return folder


class TableRecords(unittest.TestCase):
    """The record says only what was proven: one whose lines disagree with
    each other or with the years table is refused by every verb, naming its
    line; whatever became of the record, the block hashes beside a damaged
    table refuse it; and record vouches for no file that does not convert to
    its table's very bytes."""

    @staticmethod
    def verbs(folder):
        path = os.path.join(folder, TABLE)
        # The verbs that answer from tables prefix their messages; the build's
        # own verbs (check, source) give the message alone.
        return [("soi-table: ", ["compare", "--tables", folder, "CA", "TX"]),
                ("soi-table: ", ["compare", "--format", "json", "--tables", folder, "CA", "TX"]),
                ("soi-table: ", ["compare", "--format", "svg", "--tables", folder, "CA@2022", "TX"]),
                ("soi-table: ", ["export", "--tables", folder, "CA"]),
                ("soi-table: ", ["zips", "--tables", folder, "DC"]),
                ("soi-table: ", ["rank", "--tables", folder, "states"]),
                ("soi-table: ", ["show", "--year", str(YEAR), path, "CA", "0", "1", "A00200"]),
                ("", ["check", "--year", str(YEAR), path]),
                ("", ["source", "--tables", folder])]

    def test_a_damaged_record_is_refused_by_every_verb_naming_its_line(self):
        folder = copy_of_built_table("damaged-record")
        shutil.copy(os.path.join(config["tables"], "soi%d.bin" % (YEAR - 1)), folder)
        record = os.path.join(folder, RECORD)
        with open(record) as f:
            recorded = lines_of(f.read())
        # The column forms' lines follow the tables'; the record stands without them.
        built = [fields for fields in recorded if fields[0] != "columns"]
        self.assertEqual([fields[:3] for fields in recorded[len(built):]],
                         [["columns", "2022", "soi2022.columns"], ["columns", "2023", "soi2023.columns"]])
        self.assertEqual([fields[:3] for fields in built],
                         [["synthetic"], ["table", "2022", "soi2022.bin"], ["table", "2023", "soi2023.bin"]])
        look_alike = [["source", str(year), "%dzpallagi.csv" % (year - 2000), "6",
                       hashlib.sha256(b"hello\n").hexdigest()] for year in (2022, 2023)]
        with_sources = [built[1], look_alike[0], built[2], look_alike[1]]
        bogus = [built[0], built[1], built[2][:4] + ["0123"] + built[2][5:]]
        unknown_year = built + [["table", "2019", "soi2019.bin"] + built[2][3:5] + ["soi2019.blocks", built[2][6]]]
        said = "damaged record: it says \"%s\", but soi2022.bin (line 2) lists no published file it was converted from"
        cases = [
            ("the first line says published", text_of([["published"]] + built[1:]), 1, said % "published"),
            ("the first line says published, unverified", text_of([["published, unverified"]] + built[1:]), 1,
             said % "published, unverified"),
            ("published, with look-alike files", text_of([["published"]] + with_sources), 1,
             "damaged record: it says \"published\", but 22zpallagi.csv (line 3) is not the published file of "
             "2022 by the years table"),
            ("synthetic, with files listed", text_of([["synthetic"]] + with_sources), 1,
             "damaged record: it says \"synthetic\", but its lines prove \"published, unverified\""),
            ("garbage", "\x00\xffgarbage\x1b[2J\x07", 1,
             "damaged record: the first line is not \"published\", \"published, unverified\" or \"synthetic\""),
            ("empty", "", 1, "damaged record: empty"),
            ("the first line alone", "synthetic\n", 1, "damaged record: it lists no table"),
            ("a SHA-256 that is none", text_of(bogus), 3,
             "damaged record: the SHA-256 is not 64 lower-case hexadecimal digits"),
            ("cut short", text_of(built)[:-1], 3,
             "damaged record: the last line has no line end; the record may be cut short"),
            ("a year the build does not know", text_of(unknown_year), 4, "damaged record: no tax year of this build's"),
            ("a table twice", text_of(built + [built[2]]), 4,
             "damaged record: a second table of 2023 (the first at line 3)"),
            ("a column form named for another table", text_of(built + [recorded[len(built)][:2] + ["soi2023.columns"] +
                                                                      recorded[len(built)][3:]]), 4,
             "damaged record: the column form of soi2022.bin is soi2022.columns"),
            ("a column form twice", text_of(recorded + [recorded[-1]]), 6,
             "damaged record: a second column form of 2023 (the first at line 5)"),
            ("a column form before its table", text_of([built[0], recorded[-1], built[1], built[2]]), 2,
             "damaged record: the column form of 2023 follows no table of it"),
        ]
        for name, text, line, problem in cases:
            with open(record, "w", encoding="utf-8", errors="surrogateescape") as f:
                f.write(text)
            for prefix, verb in self.verbs(folder):
                with self.subTest(name, verb=verb[0]):
                    done = run([config["tool"]] + verb)
                    self.assertEqual((done.returncode, done.stdout, done.stderr),
                                     (1, "", "%s%s:%d: %s\n" % (prefix, record, line, problem)))
        os.remove(record)
        os.mkdir(record)
        for prefix, verb in self.verbs(folder):
            with self.subTest("a folder in its place", verb=verb[0]):
                done = run([config["tool"]] + verb)
                self.assertEqual((done.returncode, done.stdout, done.stderr),
                                 (1, "", "%s%s: not a regular file\n" % (prefix, record)))

    def test_a_damaged_table_is_refused_whatever_became_of_its_record(self):
        folder = copy_of_built_table("record-gone")
        path, record = os.path.join(folder, TABLE), os.path.join(folder, RECORD)
        with open(record) as f:
            built = f.read()
        table = fmt.Table(path, YEAR)
        wages = table.first_not_below(fmt.record_key("CA", 0, 1)) * table.size + 8 + 4 * fmt.codes(YEAR).index("A00200")
        flip_byte(path, wages)
        start = wages // 4096 * 4096
        damaged = "soi-table: %s: damaged: bytes %d to %d do not match their hashes in %s\n" % (
            path, start, start + 4095, BLOCKS)

        def without_its_line():
            with open(record, "w") as f:
                f.write("".join(line for line in built.splitlines(True)
                                if TABLE not in line and COLUMNS not in line))

        def unreadable():
            os.remove(record)
            os.mkdir(record)

        def garbage():
            with open(record, "wb") as f:
                f.write(bytes(random.Random(4).randrange(256) for _ in range(300)).replace(b"\n", b""))

        cases = [("as the build wrote it", lambda: None, damaged),
                 ("deleted", lambda: os.remove(record), damaged),
                 ("without the table's line", without_its_line, damaged),
                 ("filled with garbage", garbage, "soi-table: %s:1: damaged record: the first line is not "
                  "\"published\", \"published, unverified\" or \"synthetic\"\n" % record),
                 ("a folder, unreadable", unreadable, "soi-table: %s: not a regular file\n" % record)]
        for name, change, message in cases:
            with self.subTest(name):
                if os.path.isdir(record):
                    os.rmdir(record)
                with open(record, "w") as f:
                    f.write(built)
                change()
                done = run([config["tool"], "compare", "--measure", "A00200", "--tables", folder, "CA", "TX"])
                self.assertEqual((done.returncode, done.stdout, done.stderr), (1, "", message))

    def test_every_scan_of_a_whole_table_reaches_its_last_block(self):
        size = os.path.getsize(os.path.join(config["tables"], TABLE))
        last = (size - 1) // 4096 * 4096
        for held, with_record in (("with its record", True), ("with its block hashes alone", False)):
            folder = copy_of_built_table("last-block-" + held.replace(" ", "-"), with_record, True)
            path = os.path.join(folder, TABLE)
            flip_byte(path, size - 1)
            damaged = "%s: damaged: bytes %d to %d do not match their hashes in %s\n" % (path, last, size - 1,
                                                                                       BLOCKS)
            checked = ("%s: SHA-256 %s, but %s records %s\n" % (
                path, sha256_of(path), RECORD, sha256_of(os.path.join(config["tables"], TABLE)))
                if with_record else damaged)
            cases = [(["rank", "--tables", folder, "states"], "soi-table: " + damaged),
                     (["rank", "--tables", folder, "--bottom", "3", "WY"], "soi-table: " + damaged),
                     (["compare", "--tables", folder, "90210", "10022"], "soi-table: " + damaged),
                     (["check", "--year", str(YEAR), path], checked)]
            for verb, message in cases:
                with self.subTest(held, verb=verb):
                    done = run([config["tool"]] + verb)
                    self.assertEqual((done.returncode, done.stdout, done.stderr), (1, "", message))

    def test_record_vouches_for_no_file_that_does_not_convert_to_its_table(self):
        folder = built_tables_to_record("record-files/tables")
        record = os.path.join(folder, RECORD)
        with open(record) as f:
            built = f.read()
        greetings = fresh("record-files/greetings")
        for name, text in (("22zpallagi.csv", "hello\n"), ("23zpallagi.csv", "hi\n")):
            with open(os.path.join(greetings, name), "w") as f:
                f.write(text)
        others = config["published"]
        cases = [
            ("two greetings", greetings, "%s/22zpallagi.csv:1: missing column STATE\n" % greetings),
            ("files that convert to other tables", others,
             "%s/22zpallagi.csv: does not convert to %s/soi2022.bin (%d bytes from it, %d in the table); convert "
             "it again\n" % (others, folder, 51 * 2 * 6 * fmt.record_size(len(fmt.codes(2022))),
                              os.path.getsize(os.path.join(folder, "soi2022.bin")))),
        ]
        for name, files, message in cases:
            for year in ([], ["--year", "2022"]):
                with self.subTest(name, year=year):
                    done = run([config["tool"], "record", "--tables", folder] + year + [files])
                    self.assertEqual((done.returncode, done.stdout, done.stderr), (1, "", message))
                    with open(record) as f:
                        self.assertEqual(f.read(), built)
                    done = run([config["tool"], "compare", "--format", "json", "--tables", folder, "CA", "TX"])
                    self.assertIn('"origin": "stand-in"', done.stdout)

        # The stand-ins' own files convert to these very tables; not being the
        # IRS's, they make them no more than published, unverified.
        done = run([config["tool"], "record", "--tables", folder, os.path.join(config["build"], "soi-work")])
        self.assertEqual((done.returncode, done.stderr), (0, ""))
        lines = record_lines(folder)
        self.assertEqual(lines[0], ["published, unverified"])
        self.assertEqual([fields[2] for fields in lines if fields[0] == "source"], ["22zpallagi.csv", "23zpallagi.csv"])
        done = run([config["tool"], "compare", "--format", "json", "--tables", folder, "CA", "TX"])
        self.assertIn('"origin": "published, unverified"', done.stdout)

    def test_record_commit_names_the_release_commit_and_keeps_every_entry(self):
        folder = built_tables_to_record("record-commit")
        record = os.path.join(folder, RECORD)
        with open(record) as f:
            built = f.read()
        first, second = "0123456789abcdef" * 2 + "01234567", "f" * 40
        for commit in (first, second):
            with self.subTest(commit=commit):
                done = run([config["tool"], "record", "--tables", folder, "--commit", commit])
                self.assertEqual((done.returncode, done.stdout, done.stderr), (0, "", ""))
                with open(record) as f:
                    self.assertEqual(f.read(), built + "commit\t%s\n" % commit)
        done = run([config["tool"], "source", "--tables", folder])
        facts = dict(line.split("\t", 1) for line in done.stdout.splitlines())
        self.assertEqual((done.returncode, facts["origin"], facts["stand-in"], facts["release-suffix"]),
                         (0, "stand-in", "1", "-synthetic"))

        # Usage errors are in the table of every verb's (soi_table_verbs_test.cpp).
        empty = fresh("record-commit-none")
        done = run([config["tool"], "record", "--tables", empty, "--commit", first])
        self.assertEqual((done.returncode, done.stdout, done.stderr),
                         (1, "", "%s/%s: no record of the tables there\n" % (empty, RECORD)))


def sha256_of(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


class ColumnForms(unittest.TestCase):
    """Beside each table the table step makes its column form, read by the
    tests' own reader: every key and value of the table where the layout
    puts it, the header naming the table by size and SHA-256, and the record
    holding the file to its own SHA-256; check makes it again from the table
    and refuses one that differs."""

    def test_each_is_made_from_its_table_and_recorded(self):
        for year in (2022, 2023):
            with self.subTest(year):
                table_path = os.path.join(config["tables"], "soi%d.bin" % year)
                path = os.path.join(config["tables"], "soi%d.columns" % year)
                table = fmt.Table(table_path, year)
                columns = columns_fmt.mapped(path)
                self.assertEqual(columns_fmt.differences(table, columns), [])
                self.assertEqual(columns_fmt.header(columns)[3], sha256_of(table_path))
                lines = [fields for fields in record_lines(config["tables"]) if fields[:2] == ["columns", str(year)]]
                self.assertEqual(lines, [["columns", str(year), "soi%d.columns" % year, str(len(columns)),
                                          sha256_of(path), "xxh3-64/4096"]])

    def test_check_refuses_a_column_form_not_made_from_its_table(self):
        folder = fresh("column-check")
        for name in (TABLE, BLOCKS, RECORD):
            os.link(os.path.join(config["tables"], name), os.path.join(folder, name))
        path = os.path.join(folder, COLUMNS)
        shutil.copy(os.path.join(config["tables"], COLUMNS), path)
        done = run([config["tool"], "check", "--year", str(YEAR), os.path.join(folder, TABLE)])
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout.splitlines()[-2], "columns: %s, made from the table, SHA-256 %s, as %s records it"
                         % (COLUMNS, sha256_of(path), RECORD))
        flip_byte(path, os.path.getsize(path) // 2)
        done = run([config["tool"], "check", "--year", str(YEAR), os.path.join(folder, TABLE)])
        self.assertEqual((done.returncode, done.stdout), (1, ""))
        recorded = [fields[4] for fields in record_lines(folder) if fields[:2] == ["columns", str(YEAR)]][0]
        self.assertEqual(done.stderr, "%s: not the column form of %s as %s records it (SHA-256 %s, "
                         "recorded %s)\n" % (path, os.path.join(folder, TABLE), RECORD, sha256_of(path), recorded))
        os.remove(path)
        done = run([config["tool"], "check", "--year", str(YEAR), os.path.join(folder, TABLE)])
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout.splitlines()[-2],
                         "columns: %s is not there; the walks read the table's records" % path)
        shutil.rmtree(folder)


class PublishedFiles(unittest.TestCase):
    """The table step with a years table whose published files are small
    test files: a matching file is converted and recorded with its size and
    checksum; one that does not match stops the build with one message; the
    override converts it, recorded as published, unverified."""

    def table_step(self, name, data, env=None):
        work = os.path.join(config["work"], "step-" + name)
        return run(["cmake", "-DTOOL=" + config["published_tool"], "-DDATA_DIR=" + data,
                    "-DWORK_DIR=" + os.path.join(work, "work"), "-DTABLE_DIR=" + os.path.join(work, "tables"),
                    "-P", config["table_step"]], env=env), os.path.join(work, "tables")

    def source(self, tables):
        done = run([config["published_tool"], "source", "--tables", tables])
        self.assertEqual(done.returncode, 0, done.stderr)
        return dict(line.split("\t", 1) for line in done.stdout.splitlines())

    def test_verified_then_refused_then_accepted(self):
        data = fresh("published-data")
        names = sorted(os.listdir(config["published"]))
        for name in names:
            shutil.copy(os.path.join(config["published"], name), data)
        shutil.rmtree(os.path.join(config["work"], "step-published"), ignore_errors=True)

        done, tables = self.table_step("published", data)
        self.assertEqual(done.returncode, 0, done.stderr)
        lines = record_lines(tables)
        self.assertEqual(lines[0], ["published"])
        sources = {fields[2]: fields[3:] for fields in lines if fields[0] == "source"}
        expected = {name: [str(os.path.getsize(os.path.join(data, name))), sha256_of(os.path.join(data, name))]
                    for name in names}
        self.assertEqual(sources, expected)
        facts = self.source(tables)
        self.assertEqual((facts["origin"], facts["stand-in"], facts["release-suffix"]), ("published", "0", ""))
        self.assertEqual(facts["comments"], "Tables: published: " + ", ".join(
            "%s (%s bytes, SHA-256 %s)" % (name, *expected[name]) for name in names))

        # One changed digit of the last value ("...2.0000"): no longer the
        # published file, still one the converter takes.
        changed = os.path.join(data, names[-1])
        with open(changed, "r+b") as f:
            f.seek(-7, os.SEEK_END)
            digit = f.read(1)
            f.seek(-7, os.SEEK_END)
            f.write(b"7" if digit != b"7" else b"8")
        found = sha256_of(changed)
        done, _ = self.table_step("published", data)
        self.assertNotEqual(done.returncode, 0)
        for word in (changed, found, expected[names[-1]][1], "Remove it", "FW_ACCEPT_UNVERIFIED=1"):
            self.assertIn(word, done.stderr)
        self.assertEqual(record_lines(tables)[0], ["published"], "the record of what was made stands")

        env = dict(os.environ, FW_ACCEPT_UNVERIFIED="1")
        done, _ = self.table_step("published", data, env)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(record_lines(tables)[0], ["published, unverified"])
        facts = self.source(tables)
        self.assertEqual((facts["origin"], facts["stand-in"], facts["release-suffix"]),
                         ("published, unverified", "0", "-unverified"))
        self.assertTrue(facts["comments"].startswith("Tables: published, unverified: "), facts["comments"])
        self.assertIn("%s (%d bytes, SHA-256 %s)" % (names[-1], os.path.getsize(changed), found), facts["comments"])
        done = run([config["published_tool"], "compare", "--format", "json", "--tables", tables, "CA", "TX"])
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn('"origin": "published, unverified"', done.stdout)
        self.assertEqual(done.stderr, "")

    def published_data(self, name, names=None):
        data = fresh(name)
        for file in names or sorted(os.listdir(config["published"])):
            shutil.copy(os.path.join(config["published"], file), data)
        shutil.rmtree(os.path.join(config["work"], "step-" + name), ignore_errors=True)
        return data

    def test_one_years_file_alone_stops_the_build(self):
        first, second = sorted(os.listdir(config["published"]))
        data = self.published_data("one-file", [first])
        done, tables = self.table_step("one-file", data)
        self.assertNotEqual(done.returncode, 0)
        message = ("%s is missing, while %s is there: fetch the published files with tools/fetch-published.sh, or "
                   "remove %s to build synthetic stand-in tables instead." % (
                       os.path.join(data, second), os.path.join(data, first), os.path.join(data, first)))
        self.assertIn(message, one_line(done.stderr))
        self.assertEqual(done.stderr.count("CMake Error"), 1, done.stderr)
        self.assertFalse(os.path.exists(tables) and any(name.endswith(".bin") for name in os.listdir(tables)))

    def test_a_record_changed_alone_has_its_tables_checked_again(self):
        data = self.published_data("record-changed")
        done, tables = self.table_step("record-changed", data)
        self.assertEqual(done.returncode, 0, done.stderr)
        lines = record_lines(tables)
        table = next(fields for fields in lines if fields[0] == "table" and fields[2] == TABLE)
        made = table[4]
        table[4] = "0" * 64
        with open(os.path.join(tables, RECORD), "w") as f:
            f.write(text_of(lines))
        done, _ = self.table_step("record-changed", data)
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("%s: SHA-256 %s, but %s records %s" % (os.path.join(tables, TABLE), made, RECORD, "0" * 64),
                      one_line(done.stderr))
        self.assertFalse(os.path.exists(os.path.join(tables, TABLE)), "a table that fails is not left to embed")
        done, _ = self.table_step("record-changed", data)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(record_lines(tables), [["published"]] + lines[1:3] + [table[:4] + [made] + table[5:]] +
                         lines[4:])

    def test_a_damaged_record_is_made_again_by_the_next_build(self):
        data = self.published_data("record-damaged")
        done, tables = self.table_step("record-damaged", data)
        self.assertEqual(done.returncode, 0, done.stderr)
        made = record_lines(tables)
        with open(os.path.join(tables, RECORD), "w") as f:
            f.write(text_of([["synthetic"]] + made[1:]))
        done, _ = self.table_step("record-damaged", data)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("%s:1: damaged record: it says \"synthetic\", but its lines prove \"published\" Making every "
                      "table and its record again." % os.path.join(tables, RECORD), one_line(done.stderr))
        self.assertEqual(record_lines(tables), made)

    def test_a_published_file_is_recorded_only_with_all_its_rows(self):
        # A years table that counts one row more in the latest year's file than
        # the file (whose checksum it knows) converts to.
        data = self.published_data("rows")
        work = os.path.join(config["work"], "step-rows")
        done = run(["cmake", "-DTOOL=" + config["rows_tool"], "-DDATA_DIR=" + data,
                    "-DWORK_DIR=" + os.path.join(work, "work"), "-DTABLE_DIR=" + os.path.join(work, "tables"),
                    "-P", config["table_step"]])
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("%s: 612 records from the 613 data rows of the published %s" % (
            os.path.join(work, "tables", TABLE), "%dzpallagi.csv" % (YEAR - 2000)), one_line(done.stderr))
        self.assertFalse(os.path.exists(os.path.join(work, "tables", RECORD)))


UNVERIFIED_FIELD = "Unverified files, not confirmed IRS SOI"
UNVERIFIED_NOTE = "soi-table: tables from unverified files, not confirmed IRS figures\n"


class UnverifiedMarks(unittest.TestCase):
    """Tables made by the table step with the override from one matching file
    (2022) and one look-alike (2023): each result says the origin of the
    tables it is drawn from, the weaker of two, in every format."""

    @classmethod
    def setUpClass(cls):
        data = fresh("unverified-data")
        for name in os.listdir(config["published"]):
            shutil.copy(os.path.join(config["published"], name), data)
        with open(os.path.join(data, "23zpallagi.csv"), "r+b") as f:
            f.seek(-7, os.SEEK_END)
            digit = f.read(1)
            f.seek(-7, os.SEEK_END)
            f.write(b"7" if digit != b"7" else b"8")
        work = fresh("step-unverified")
        cls.tables = os.path.join(work, "tables")
        done = run(["cmake", "-DTOOL=" + config["published_tool"], "-DDATA_DIR=" + data,
                    "-DWORK_DIR=" + os.path.join(work, "work"), "-DTABLE_DIR=" + cls.tables,
                    "-P", config["table_step"]], env=dict(os.environ, FW_ACCEPT_UNVERIFIED="1"))
        assert done.returncode == 0, done.stderr

    def tool(self, verb, *arguments):
        return run([config["published_tool"], verb, "--tables", self.tables] + list(arguments))

    def test_source_gives_each_years_origin_and_the_weaker_of_all(self):
        done = self.tool("source")
        self.assertEqual(done.returncode, 0, done.stderr)
        facts = dict(line.split("\t", 1) for line in done.stdout.splitlines())
        self.assertEqual((facts["origin"], facts["stand-in"], facts["release-suffix"], facts["origin-2022"],
                          facts["origin-2023"]),
                         ("published, unverified", "0", "-unverified", "published", "published, unverified"))

    def test_every_format_says_the_weaker_origin(self):
        unverified = "Fernwhistle\t%s\t" % UNVERIFIED_FIELD
        cases = [
            # arguments, the first line of standard output, standard error
            (["compare", "--year", "2022", "CA", "TX"], "Fernwhistle\tIRS SOI\t2022", ""),
            (["compare", "CA", "TX"], unverified + "2023", UNVERIFIED_NOTE),
            (["compare", "--format", "tsv", "CA", "TX"], unverified + "2023", UNVERIFIED_NOTE),
            (["compare", "CA@2022", "TX"], unverified + "2022 \u00b7 2023", UNVERIFIED_NOTE),
            (["compare", "--year", "2022", "CA", "TX@2023"], unverified + "2022 \u00b7 2023", UNVERIFIED_NOTE),
            (["compare", "--format", "csv", "CA", "TX"], None, UNVERIFIED_NOTE),
            (["compare", "--format", "csv", "--year", "2022", "CA", "TX"], None, ""),
            (["export", "CA"], None, UNVERIFIED_NOTE),
            (["export", "--year", "2022", "CA"], None, ""),
            (["rank", "states"], None, UNVERIFIED_NOTE),
            (["rank", "--year", "2022", "states"], None, ""),
        ]
        for arguments, first_line, err in cases:
            with self.subTest(" ".join(arguments)):
                done = self.tool(*arguments)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertEqual(done.stderr, err)
                if first_line is not None:
                    self.assertEqual(done.stdout.split("\n")[0], first_line)

    def test_json_says_the_weaker_origin_at_the_top_and_each_tables_in_its_place(self):
        cases = [
            (["compare", "--year", "2022", "CA", "TX"], "published", "published", "published"),
            (["compare", "CA", "TX"], "published, unverified", "published, unverified", "published, unverified"),
            (["compare", "CA@2022", "TX"], "published, unverified", "published", "published, unverified"),
            (["compare", "CA", "TX@2022"], "published, unverified", "published, unverified", "published"),
        ]
        for arguments, top, a, b in cases:
            with self.subTest(" ".join(arguments)):
                done = self.tool(arguments[0], "--format", "json", *arguments[1:])
                self.assertEqual((done.returncode, done.stderr), (0, ""))
                result = json.loads(done.stdout)
                self.assertEqual((result["source"]["origin"], result["a"]["source"]["origin"],
                                  result["b"]["source"]["origin"]), (top, a, b))

    def test_the_chart_subtitle_names_unverified_files(self):
        english = "IRS files, checksums not verified"
        spanish = "Archivos del IRS, sumas de control sin verificar"
        cases = [
            (["compare", "CA", "TX"], english, UNVERIFIED_NOTE),
            (["compare", "--spanish", "CA", "TX"], spanish, UNVERIFIED_NOTE),
            (["compare", "CA@2022", "TX"], english, UNVERIFIED_NOTE),
            (["compare", "--year", "2022", "CA", "TX"], "IRS income comparison", ""),
            (["rank", "states"], english, UNVERIFIED_NOTE),
            (["rank", "--spanish", "--year", "2022", "states"], "Comparaci\u00f3n de ingresos del IRS", ""),
        ]
        for arguments, subtitle, err in cases:
            with self.subTest(" ".join(arguments)):
                done = self.tool(arguments[0], "--format", "svg", *arguments[1:])
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertEqual(done.stderr, err)
                root = ElementTree.fromstring(done.stdout)
                texts = [element.text for element in root.iter("{http://www.w3.org/2000/svg}text")]
                self.assertIn(subtitle, texts)


class TableStepOnce(unittest.TestCase):
    """A build with nothing to do runs the table step once and configures
    nothing again (the step's files are read by no configure step)."""

    def test_a_no_op_build_runs_the_table_step_once(self):
        done = run(["cmake", "--build", config["build"], "--", "-n"])
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout.count("Making and checking the tax-year tables"), 1, done.stdout)
        self.assertNotIn("Re-running CMake", done.stdout)


class VersionComments(unittest.TestCase):
    """The executable's version block carries the Comments text that the
    tables' record gives, naming where they come from, and marks a build of
    tables other than the verified published ones as a special build."""

    def test_comments_and_special_build_are_the_records(self):
        done = run([config["tool"], "source", "--tables", config["tables"]])
        self.assertEqual(done.returncode, 0, done.stderr)
        facts = dict(line.split("\t", 1) for line in done.stdout.splitlines())
        with open(config["exe"], "rb") as exe:
            image = exe.read()
        self.assertEqual(version_block.string_value(image, "Comments"), facts["comments"])
        special = version_block.SPECIAL_BUILDS[facts["origin"]]
        self.assertEqual(version_block.string_value(image, "SpecialBuild"), special)
        self.assertEqual(version_block.special_build_flag(image), special is not None)


GROUPS = {group.__name__: group
          for group in (BrokenTables, DamagedTables, TableRecords, ColumnForms, PublishedFiles, UnverifiedMarks, TableStepOnce,
                        VersionComments)}


def main():
    parser = argparse.ArgumentParser()
    for option in ("tool", "tables"):
        parser.add_argument("--" + option, required=True)
    for option in ("published-tool", "rows-tool", "published", "table-step", "build", "work", "exe"):
        parser.add_argument("--" + option)
    parser.add_argument("group", choices=sorted(GROUPS))
    args = parser.parse_args()
    for name in ("tool", "published_tool", "rows_tool", "published", "tables", "table_step", "build", "work", "exe"):
        if getattr(args, name) is not None:
            config[name] = os.path.abspath(getattr(args, name))
    if "work" in config:
        os.makedirs(config["work"], exist_ok=True)
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(GROUPS[args.group])
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
