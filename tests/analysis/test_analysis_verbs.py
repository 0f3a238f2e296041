"""The questions beyond one comparison, asked of the real soi-table on the
build's full-size tables and checked against the tables as the tests' own
reader (tests/support/soi_table_format.py) finds them: the ZIP codes of a
state, a bare ZIP code, amounts per count, year over year, dollars of a
year, all bands together, rankings; and every usage error of them.

    python3 test_analysis_verbs.py SOI_TABLE TABLE_DIR
"""

import csv
import io
import json
import os
import struct
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
import soi_table_format as fmt  # noqa: E402

TOOL = None
TABLES = None
CPI = {2022: 292.655, 2023: 304.702}   # BLS CPI-U, U.S. city average, all items, annual averages
RESERVED = (0, 99999)


def run(*arguments):
    done = subprocess.run([TOOL, *arguments, "--tables", TABLES], capture_output=True, text=True)
    return done.returncode, done.stdout, done.stderr


def csv_rows(text):
    return list(csv.reader(io.StringIO(text)))


class Year:
    """A year's table, with every place's records gathered once."""

    cache = {}

    @classmethod
    def of(cls, year):
        if year not in cls.cache:
            cls.cache[year] = cls(year)
        return cls.cache[year]

    def __init__(self, year):
        self.year = year
        self.table = fmt.Table(os.path.join(TABLES, "soi%d.bin" % year), year)
        self.column = {code: i for i, code in enumerate(self.table.codes)}
        # (state, zip) -> {band: record index}, in key order.
        self.places = {}
        for index in range(self.table.count):
            state, zip_number, band = fmt.decode_key(self.table.key(index))
            self.places.setdefault((state, zip_number), {})[band] = index

    def value(self, index, code):
        offset = index * self.table.size + 8 + 4 * self.column[code]
        return struct.unpack_from("<i", self.table.data, offset)[0]

    def bands(self, state, zip_number):
        return self.places.get((state, zip_number), {})


def derived(amount, count):
    return None if count <= 0 else amount * 1000 / count


def expected_band(year, state, zip_number, band, measure):
    """What compare shows for one band: a column (amounts in dollars), or an
    amount per count; None where unavailable."""
    index = year.bands(state, zip_number).get(band)
    if index is None:
        return None
    if "/" in measure:
        amount, count = measure.split("/")
        return derived(year.value(index, amount), year.value(index, count))
    stored = year.value(index, measure)
    return stored * 1000.0 if measure.startswith("A") else float(stored)


def expected_all_bands(year, state, zip_number, measure):
    records = year.bands(state, zip_number)
    if len(records) != 6:
        return None
    if "/" in measure:
        amount, count = measure.split("/")
        return derived(sum(year.value(i, amount) for i in records.values()),
                       sum(year.value(i, count) for i in records.values()))
    total = sum(year.value(i, measure) for i in records.values())
    return total * 1000.0 if measure.startswith("A") else float(total)


def number(field):
    return None if field in ("", None) else float(field)


class Zips(unittest.TestCase):
    def test_a_small_and_a_large_state_list_every_zip_once_in_order(self):
        year = Year.of(2023)
        for state, form in (("DC", "csv"), ("CA", "json"), ("WY", "text")):
            with self.subTest(state):
                status, out, err = run("zips", "--format", form, state.lower())
                self.assertEqual(status, 0, err)
                expected = [(zip_number, sum(year.value(i, "N1") for i in bands.values()), len(bands))
                            for (s, zip_number), bands in year.places.items() if s == state and zip_number not in RESERVED]
                self.assertGreater(len(expected), 10)
                if form == "csv":
                    rows = csv_rows(out)
                    self.assertEqual(rows[0], ["zip", "returns", "bands"])
                    got = [(int(r[0]), int(r[1]), int(r[2])) for r in rows[1:]]
                    self.assertTrue(all(len(r[0]) == 5 for r in rows[1:]))
                elif form == "json":
                    listed = json.loads(out)
                    self.assertEqual((listed["year"], listed["state"]), (2023, state))
                    got = [(int(z["zip"]), z["returns"], z["bands"]) for z in listed["zips"]]
                else:
                    lines = out.splitlines()
                    self.assertEqual(lines[0], "ZIP code\tReturns (N1)\tBands")
                    got = [(int(z), int(n.replace(",", "")), int(b)) for z, n, b in (l.split("\t") for l in lines[1:])]
                self.assertEqual(got, expected)


class Compare(unittest.TestCase):
    def compare_csv(self, *arguments):
        status, out, err = run("compare", "--format", "csv", *arguments)
        self.assertEqual(status, 0, err)
        rows = csv_rows(out)
        self.assertEqual(rows[0], ["band", "label", "a", "b", "difference", "pct_difference", "year_a", "year_b",
                                   "dollars_of"])
        self.assertEqual(len(rows), 8)
        self.assertEqual(rows[7][:2], ["", "All bands"])
        return rows[1:]

    def assert_column(self, rows, column, expected):
        for row, value in zip(rows, expected):
            self.assertEqual(number(row[column]), value, row)

    def test_a_bare_zip_is_the_zip_of_the_state_that_has_it(self):
        year = Year.of(2023)
        self.assertEqual(self.compare_csv("90210", "TX"), self.compare_csv("CA:90210", "TX"))
        status, out, _ = run("compare", "90210", "TX")
        self.assertEqual(status, 0)
        self.assertEqual(out.splitlines()[2].split("\t")[1], "CA 90210")
        unused = next(z for z in range(1001, 99999) if not any((s, z) in year.places for s in fmt.STATES))
        status, out, err = run("compare", "TX", "%05d" % unused)
        self.assertEqual((status, out), (1, ""))
        self.assertEqual(err, "No published rows for ZIP %05d in any state in 2023.\n" % unused)

    def test_export_takes_a_bare_zip_and_a_year_as_compare_does(self):
        for place, same in (("90210", ["CA:90210"]), ("CA@2022", ["--year", "2022", "CA"]),
                            ("75001@2022", ["--year", "2022", "TX:75001"])):
            with self.subTest(place):
                status, out, err = run("export", place)
                self.assertEqual(status, 0, err)
                self.assertEqual(out, run("export", *same)[1])

    def test_an_amount_per_count_and_the_derived_average_is_a00200_over_n00200(self):
        year = Year.of(2023)
        places = (("CA", 0), ("NY", 10022))
        derived_rows = self.compare_csv("CA", "NY:10022")
        self.assertEqual(self.compare_csv("--measure", "a00200/n00200", "CA", "NY:10022"), derived_rows)
        for code in ("A00200/N00200", "A00100/N1"):
            rows = self.compare_csv("--measure", code, "CA", "NY:10022")
            for column, (state, zip_number) in ((2, places[0]), (3, places[1])):
                self.assert_column(rows, column, [expected_band(year, state, zip_number, band, code)
                                                  for band in range(1, 7)]
                                   + [expected_all_bands(year, state, zip_number, code)])

    def test_year_over_year_columns_are_the_single_year_compares(self):
        for measure in ("derived", "A00200", "N1"):
            with self.subTest(measure):
                both = self.compare_csv("--measure", measure, "CA@2022", "CA:90210@2023")
                old = self.compare_csv("--measure", measure, "--year", "2022", "CA", "TX")
                latest = self.compare_csv("--measure", measure, "--year", "2023", "TX", "CA:90210")
                self.assertEqual([r[2] for r in both], [r[2] for r in old])
                self.assertEqual([r[3] for r in both], [r[3] for r in latest])
                self.assertEqual({(r[6], r[7], r[8]) for r in both}, {("2022", "2023", "")})
        status, out, err = run("compare", "CA@2022", "--year", "2022", "CA:90210@2023")
        lines = out.splitlines()
        self.assertEqual(lines[0].split("\t")[2], "2022 \u00b7 2023")
        self.assertEqual(lines[2].split("\t")[1:3], ["California \u00b7 2022", "CA 90210 \u00b7 2023"])
        self.assertEqual(len(lines), 9)
        status, out, err = run("compare", "--format", "json", "CA@2022", "CA@2023")
        answer = json.loads(out)
        self.assertEqual((answer["year"], answer["years"], answer["a"]["year"], answer["b"]["year"]),
                         (None, [2022, 2023], 2022, 2023))

    def test_dollars_of_a_year_convert_amounts_and_not_counts(self):
        old, latest = Year.of(2022), Year.of(2023)
        factor = CPI[2023] / CPI[2022]
        for measure, converted in (("A00200", True), ("derived", True), ("A00100/N1", True), ("N1", False)):
            with self.subTest(measure):
                code = "A00200/N00200" if measure == "derived" else measure
                status, out, err = run("compare", "--format", "json", "--measure", measure, "--dollars-of", "2023",
                                       "CA@2022", "CA@2023")
                self.assertEqual(status, 0, err)
                answer = json.loads(out)
                for band, row in enumerate(answer["rows"], 1):
                    published = expected_band(old, "CA", 0, band, code)
                    self.assertEqual(row["a"], published * factor if converted else published)
                    self.assertEqual(row["b"], expected_band(latest, "CA", 0, band, code))
                self.assertEqual(answer["dollars_of"] is not None, converted)
                self.assertEqual(answer["title"].endswith(" \u00b7 in 2023 dollars (CPI-U)"), converted)
        rows = self.compare_csv("--dollars-of", "2023", "--year", "2022", "--measure", "A00200", "CA", "TX")
        self.assertEqual(rows[0][8], "2023")
        self.assert_column(rows, 2, [expected_band(old, "CA", 0, b, "A00200") * factor for b in range(1, 7)])

    def test_all_bands_and_the_relative_change(self):
        year = Year.of(2023)
        lacking = next(place for place, bands in year.places.items() if 0 < len(bands) < 6)
        place = "%s:%05d" % lacking
        for measure in ("N1", "A00200", "A00200/N00200"):
            with self.subTest(measure):
                rows = self.compare_csv("--measure", measure, "TX", place)
                a = expected_all_bands(year, "TX", 0, measure)
                self.assertEqual(number(rows[6][2]), a)
                self.assertEqual(rows[6][3:6], ["", "", ""], "a place that lacks a band has no total")
                for row in rows[:6]:
                    if row[3]:
                        self.assertEqual(number(row[5]), (float(row[3]) - float(row[2])) / abs(float(row[2])) * 100)
                    else:
                        self.assertEqual(row[5], "")


class Rank(unittest.TestCase):
    def expected(self, year, scope, measure, band=None, share=False):
        """Every place's value, in key order, and how many have none."""
        places = [(s, z) for (s, z) in year.places
                  if (z == 0 if scope == "states" else z not in RESERVED and scope in ("US", s))]
        if scope == "states":
            places = [(s, 0) for s in fmt.STATES]
        values, unavailable = [], 0
        for state, zip_number in places:
            if share:
                total = expected_all_bands(year, state, zip_number, measure)
                count = expected_band(year, state, zip_number, band, measure)
                value = None if not total or total <= 0 or count is None else count / total * 100
            elif band:
                value = expected_band(year, state, zip_number, band, measure)
            else:
                value = expected_all_bands(year, state, zip_number, measure)
            if value is None:
                unavailable += 1
            else:
                values.append((state, zip_number, value))
        return values, unavailable

    def check(self, arguments, scope, measure, band=None, share=False, bottom=False, limit=10):
        year = Year.of(2023)
        status, out, err = run("rank", "--format", "csv", *arguments)
        self.assertEqual(status, 0, err)
        values, unavailable = self.expected(year, scope, measure, band, share)
        ordered = sorted(values, key=lambda v: v[2] if bottom else -v[2])[:limit]   # stable: ties in key order
        rows = csv_rows(out)
        self.assertEqual(rows[0], ["rank", "state", "zip", "label", "share", "count", "total"] if share
                         else ["rank", "state", "zip", "label", "value"])
        got = [(r[1], int(r[2]) if r[2] else 0, float(r[4])) for r in rows[1:]]
        self.assertEqual(got, ordered)
        for row, (_, _, value) in zip(rows[1:], ordered):
            self.assertEqual(int(row[0]), 1 + sum(1 for v in values if v[2] > value))
        left_out = [line for line in err.splitlines() if "left out" in line]
        self.assertEqual(left_out, ["soi-table rank: %d %s left out, %s value unavailable"
                                    % ((unavailable, "place", "its") if unavailable == 1 else
                                       (unavailable, "places", "their"))] if unavailable else [])
        return rows

    def test_every_zip_of_the_country_by_agi_per_return(self):
        self.check(["--measure", "A00100/N1", "US", "--top", "25"], "US", "A00100/N1", limit=25)

    def test_a_state_in_a_band_that_one_zip_lacks(self):
        # On the stand-ins one WI ZIP (53706) lacks band 4: the line for one place.
        self.check(["WI", "--band", "4", "--measure", "A00100/N1"], "WI", "A00100/N1", band=4)

    def test_a_state_from_the_bottom_in_one_band_with_the_derived_average(self):
        self.check(["CA", "--bottom", "7", "--band", "2"], "CA", "A00200/N00200", band=2, bottom=True, limit=7)

    def test_the_state_totals(self):
        rows = self.check(["states", "--measure", "N1"], "states", "N1")
        self.assertEqual(rows[1][1:4], ["CA", "", "California"])

    def test_share_of_returns_at_200000_and_more(self):
        self.check(["--measure", "n1", "--band", "6", "--share", "TX", "--top", "12"], "TX", "N1", band=6,
                   share=True, limit=12)

    def test_titles_are_in_the_language_asked_for(self):
        for arguments, tail in (([], " \u00b7 all bands \u00b7 2023"),
                                (["--spanish"], " \u00b7 todos los tramos \u00b7 2023"),
                                (["--measure", "N1", "--band", "6", "--share"],
                                 " \u00b7 share of all bands in 200,000+ \u00b7 2023"),
                                (["--spanish", "--measure", "N1", "--band", "6", "--share"],
                                 " \u00b7 parte de todos los tramos en 200,000+ \u00b7 2023")):
            with self.subTest(arguments):
                status, out, err = run("rank", "--format", "json", *arguments, "DC")
                self.assertEqual(status, 0, err)
                self.assertTrue(json.loads(out)["title"].endswith(tail), out)

    def test_ties_share_a_rank_and_go_in_key_order(self):
        # Counts of a band repeat from place to place; a long list meets ties.
        rows = self.check(["--measure", "N1", "--band", "1", "--bottom", "300", "US"], "US", "N1", band=1,
                          bottom=True, limit=300)
        ranks = [int(r[0]) for r in rows[1:]]
        self.assertLess(len(set(ranks)), len(ranks), "the list holds no tie")


class DamagedTable(unittest.TestCase):
    """A copy of the tables with bytes overwritten inside California's
    records: what reads them is refused, naming the file; what does not
    answers as from the intact table."""

    def test_walks_refuse_what_they_read_and_only_that(self):
        import shutil
        import tempfile
        year = Year.of(2023)
        first = min(i for (s, _), bands in year.places.items() if s == "CA" for i in bands.values())
        with tempfile.TemporaryDirectory() as folder:
            for name in os.listdir(TABLES):
                if name.startswith("soi2023") or name.endswith(".txt"):
                    shutil.copy(os.path.join(TABLES, name), folder)
            path = os.path.join(folder, "soi2023.bin")
            with open(path, "r+b") as table:
                table.seek((first + 50) * year.table.size + 100)
                table.write(b"\xff" * 64)
            for arguments in (["zips", "CA"], ["rank", "US"], ["rank", "CA", "--measure", "N1"]):
                with self.subTest(" ".join(arguments)):
                    done = subprocess.run([TOOL, *arguments, "--tables", folder], capture_output=True, text=True)
                    self.assertEqual((done.returncode, done.stdout), (1, ""))
                    self.assertIn(path + ": damaged", done.stderr)
            for arguments in (["zips", "DC"], ["rank", "TX", "--top", "3"]):
                with self.subTest(" ".join(arguments)):
                    damaged = subprocess.run([TOOL, *arguments, "--tables", folder], capture_output=True, text=True)
                    self.assertEqual((damaged.returncode, damaged.stdout), run(*arguments)[:2])

    def test_a_walk_of_every_record_names_the_first_damaged_block(self):
        # Far into the table, where the blocks are hashed ahead of the walk,
        # by whichever thread comes to them first: the walk still stops at
        # the first block it reads that does not match, and names it.
        import shutil
        import tempfile
        block = 4096
        size = os.path.getsize(os.path.join(TABLES, "soi2023.bin"))
        cases = [
            ("one byte of the last block", [size - 1]),
            ("two blocks, the later one found first or not", [size * 9 // 10, size * 6 // 10]),
            ("the last byte of one block and the first of the next", [size // 2 // block * block - 1]),
        ]
        for kind, offsets in cases:
            with self.subTest(kind), tempfile.TemporaryDirectory() as folder:
                for name in os.listdir(TABLES):
                    if name.startswith("soi2023") or name.endswith(".txt"):
                        shutil.copy(os.path.join(TABLES, name), folder)
                path = os.path.join(folder, "soi2023.bin")
                with open(path, "r+b") as table:
                    for offset in offsets:
                        table.seek(offset)
                        original = table.read(2 if offset + 2 <= size else 1)
                        table.seek(offset)
                        table.write(bytes(b ^ 0x5A for b in original))
                done = subprocess.run([TOOL, "rank", "US", "--measure", "A00100/N1", "--tables", folder],
                                      capture_output=True, text=True)
                self.assertEqual((done.returncode, done.stdout), (1, ""))
                first = min(offsets) // block * block
                self.assertTrue(done.stderr.startswith("soi-table: %s: damaged: bytes %d to %d " % (
                    path, first, min(first + block, size) - 1)), done.stderr)
                self.assertEqual(len(done.stderr.splitlines()), 1, done.stderr)


class UsageErrors(unittest.TestCase):
    CASES = [
        (["zips"], "zips", "missing STATE"),
        (["zips", "XX"], "zips", 'unknown state "XX"'),
        (["zips", "CA", "TX"], "zips", 'extra operand "TX"'),
        (["zips", "--format", "tsv", "CA"], "zips", 'unknown format "tsv" (text, csv, json)'),
        (["rank", "--band", "7", "CA"], "rank", 'band "7" is not a number from 1 to 6'),
        (["rank", "--share", "--measure", "N1", "CA"], "rank", "--share needs --band BAND"),
        (["rank", "--share", "--band", "6", "CA"], "rank", '--share needs a count measure, not "derived"'),
        (["rank", "--share", "--band", "6", "--measure", "A00100/N1", "CA"], "rank",
         '--share needs a count measure, not "A00100/N1"'),
        (["rank", "--top", "0", "US"], "rank", '--top "0" is not a whole number from 1 to 2147483647'),
        (["rank", "--bottom", "ten", "US"], "rank", '--bottom "ten" is not a whole number from 1 to 2147483647'),
        (["rank", "--top", "2147483648", "US"], "rank", '--top "2147483648" is not a whole number from 1 to 2147483647'),
        (["rank", "--top", "3", "--bottom", "3", "US"], "rank", "--top and --bottom: give one of them"),
        (["rank", "--format", "svg", "--top", "101", "US"], "rank", "--top 101: an svg chart shows at most 100 places"),
        (["rank", "EU"], "rank", 'scope: unknown state "EU" (a state, US or states)'),
        (["rank", "--measure", "A00100/A00200", "US"], "rank",
         'measure "A00100/A00200" is no amount per count (an A code over an N code, as A00100/N1)'),
        (["rank", "--measure", "A00100/N9", "US"], "rank", 'no measure "N9" in 2023'),
        (["rank", "--dollars-of", "2023", "US"], "rank", 'rank takes no option --dollars-of'),
        (["compare", "CA@2021", "TX"], "compare", 'place A: no tax year "2021" (2022, 2023)'),
        (["compare", "CA", "9021"], "compare", 'place B: ZIP "9021" is not five digits'),
        (["compare", "00000", "TX"], "compare", 'place A: ZIP "00000" is reserved (give a state for its total)'),
        (["compare", "--measure", "N07260", "CA@2022", "CA@2023"], "compare", 'no measure "N07260" in 2023'),
        (["compare", "--measure", "n07262", "CA@2022", "CA"], "compare", 'no measure "n07262" in 2022'),
        (["compare", "--dollars-of", "2021", "CA", "TX"], "compare", 'no tax year "2021" (2022, 2023)'),
        (["compare", "--dollars-of=", "CA", "TX"], "compare", "--dollars-of needs a value"),
    ]

    def test_each_is_one_line_and_where_help_is(self):
        for arguments, verb, message in self.CASES:
            with self.subTest(" ".join(arguments)):
                status, out, err = run(*arguments)
                self.assertEqual((status, out), (2, ""))
                self.assertEqual(err, "soi-table %s: %s\nTry 'soi-table %s --help'.\n" % (verb, message, verb))


def main():
    global TOOL, TABLES
    TOOL, TABLES = sys.argv[1], sys.argv[2]
    del sys.argv[1:3]
    unittest.main(verbosity=2)


if __name__ == "__main__":
    main()
