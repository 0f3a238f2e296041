"""The questions beyond one comparison, asked of the real soi-table on the
build's full-size tables and checked against the tables as the tests' own
reader (tests/support/soi_table_format.py) finds them: the ZIP codes of a
state, a bare ZIP code, amounts per count, year over year, dollars of a
year, all bands together, rankings. Their usage errors are in the one table of
every verb's (soi_table_verbs_test.cpp).

    python3 test_analysis_verbs.py SOI_TABLE TABLE_DIR
"""

import csv
import io
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
import soi_column_format as columns_fmt  # noqa: E402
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
        for state, form in (("DC", "csv"), ("CA", "json"), ("WY", "text"), ("WI", "text"), ("WI", "json")):
            with self.subTest(state):
                status, out, err = run("zips", "--format", form, state.lower())
                self.assertEqual(status, 0, err)
                # A ZIP code lacking a band has no all-bands total, as in compare and rank.
                expected = [(zip_number,
                             sum(year.value(i, "N1") for i in bands.values()) if len(bands) == 6 else None,
                             len(bands))
                            for (s, zip_number), bands in year.places.items() if s == state and zip_number not in RESERVED]
                self.assertGreater(len(expected), 10)
                if form == "csv":
                    rows = csv_rows(out)
                    self.assertEqual(rows[0], ["zip", "returns", "bands"])
                    got = [(int(r[0]), int(r[1]) if r[1] else None, int(r[2])) for r in rows[1:]]
                    self.assertTrue(all(len(r[0]) == 5 for r in rows[1:]))
                elif form == "json":
                    listed = json.loads(out)
                    self.assertEqual((listed["year"], listed["state"]), (2023, state))
                    got = [(int(z["zip"]), z["returns"], z["bands"]) for z in listed["zips"]]
                else:
                    lines = out.splitlines()
                    self.assertEqual(lines[0], "ZIP code\tReturns (N1)\tBands")
                    got = [(int(z), None if n == "\u2014" else int(n.replace(",", "")), int(b))
                           for z, n, b in (l.split("\t") for l in lines[1:])]
                self.assertEqual(got, expected)
                if state == "WI":
                    self.assertIn((53706, None, 5), got)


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
        self.assertEqual(err, "No published rows for place B: ZIP %05d is in no state in 2023.\n" % unused)
        status, out, err = run("compare", "--spanish", "%05d" % unused, "TX")
        self.assertEqual((status, out), (1, ""))
        self.assertEqual(err, "Sin filas publicadas para el lugar A: el ZIP %05d no est\u00e1 en ning\u00fan estado "
                              "en 2023.\n" % unused)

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

    def test_a_measure_is_read_in_the_places_years_not_the_verbs(self):
        # N07262 is a code of 2023 alone.
        self.assertEqual(self.compare_csv("--year", "2022", "--measure", "N07262", "CA@2023", "TX@2023"),
                         self.compare_csv("--measure", "N07262", "CA", "TX"))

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


def measure_code(measure):
    return "A00200/N00200" if measure == "derived" else measure


def place_value(year, state, zip_number, band, measure, factor=1.0):
    """A place's value in one band (None: all bands together), dollars
    converted by factor; None where unavailable."""
    code = measure_code(measure)
    value = (expected_all_bands(year, state, zip_number, code) if band is None
             else expected_band(year, state, zip_number, band, code))
    if value is None or factor == 1.0 or ("/" not in code and code.startswith("N")):
        return value
    return value * factor


def scope_places(year, scope):
    if scope == "states":
        return [(s, 0) for s in fmt.STATES]
    return [(s, z) for (s, z) in year.places if z not in RESERVED and scope in ("US", s)]


class Table(unittest.TestCase):
    def table(self, *arguments, stdin=None, form="csv"):
        done = subprocess.run([TOOL, "table", "--format", form, *arguments, "--tables", TABLES], input=stdin,
                              capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        if form == "json":
            return [json.loads(line) for line in done.stdout.splitlines()], done.stderr
        rows = list(csv.reader(io.StringIO(done.stdout), delimiter="\t" if form == "tsv" else ","))
        return rows, done.stderr

    def expected_rows(self, places, measures, band, factor=lambda year: 1.0):
        """(state, zip, year, band) -> values, and how many places lack a
        record asked for."""
        rows, lacking = {}, 0
        for state, zip_number, year in places:
            bands = year.bands(state, zip_number)
            if band == "all":
                asked = ["all"]
                lacking += len(bands) != 6
                if len(bands) != 6:
                    continue
            else:
                asked = [b for b in ([band] if band else range(1, 7))]
                lacking += any(b not in bands for b in asked)
                asked = [b for b in asked if b in bands]
            for b in asked:
                rows[(state, zip_number, year.year, str(b))] = [
                    place_value(year, state, zip_number, None if b == "all" else b, m, factor(year.year))
                    for m in measures]
        return rows, lacking

    def check(self, rows, err, expected, lacking, codes):
        self.assertEqual(rows[0], ["state", "zip", "year", "band", "label"] + codes)
        got = {(r[0], int(r[1]) if r[1] else 0, int(r[2]), r[3]): [number(v) for v in r[5:]] for r in rows[1:]}
        self.assertEqual(len(got), len(rows) - 1, "a row twice")
        self.assertEqual(got, expected)
        for r in rows[1:]:
            self.assertEqual(r[4], "All bands" if r[3] == "all" else BAND_LABELS[int(r[3]) - 1])
        lines = [line for line in err.splitlines() if "lack" in line]
        self.assertEqual(lines, [] if not lacking else [
            "soi-table table: %d %s" % (lacking, "place lacks a record asked for, and has no row for it"
                                        if lacking == 1 else "places lack a record asked for, and have no row for it")])

    def test_scopes_bands_and_measures(self):
        year = Year.of(2023)
        cases = [
            ("a state, each band", ["DC"], "DC", None, ["N1", "A00100/N1", "derived"]),
            ("a state with a ZIP that lacks band 4, in band 4", ["WI", "--band", "4"], "WI", 4, ["N1"]),
            ("a state with a ZIP that lacks band 4, all bands", ["WI", "--band", "all"], "WI", "all", ["A00200"]),
            ("every ZIP of the country, all bands", ["US", "--band", "all"], "US", "all", ["A00100", "N1"]),
            ("the states, band 6", ["states", "--band", "6"], "states", 6, ["A00100/N1"]),
        ]
        for name, arguments, scope, band, measures in cases:
            with self.subTest(name):
                words = [w for m in measures for w in ("--measure", m.lower())]
                rows, err = self.table(*arguments, *words)
                places = [(s, z, year) for s, z in scope_places(year, scope)]
                expected, lacking = self.expected_rows(places, measures, band)
                self.check(rows, err, expected, lacking, [m.upper() if m != "derived" else m for m in measures])
                if scope == "WI":
                    self.assertEqual(lacking, 1)

    def test_places_from_standard_input_with_years_and_dollars(self):
        text = "# the places\nCA\n\n  90210@2022 \nTX:75001\nny 10022@2023\nCA:00501\n"
        rows, err = self.table("-", "--measure", "A00200", "--measure", "N1", "--dollars-of", "2023", stdin=text)
        factor = lambda y: CPI[2023] / CPI[y]
        places = [("CA", 0, Year.of(2023)), ("CA", 90210, Year.of(2022)), ("TX", 75001, Year.of(2023)),
                  ("NY", 10022, Year.of(2023)), ("CA", 501, Year.of(2023))]
        expected, lacking = self.expected_rows(places, ["A00200", "N1"], None, factor)
        self.check(rows, err, expected, lacking, ["A00200", "N1"])
        self.assertEqual(lacking, 1)
        # The rows come in the order of the lines.
        self.assertEqual([r[:3] for r in rows[1::6]], [["CA", "", "2023"], ["CA", "90210", "2022"],
                                                      ["TX", "75001", "2023"], ["NY", "10022", "2023"]])

    def test_tsv_and_json_lines_say_the_same(self):
        rows, _ = self.table("--measure", "A00100/N1", "DC")
        tsv, _ = self.table("--measure", "A00100/N1", "DC", form="tsv")
        lines, _ = self.table("--measure", "A00100/N1", "DC", form="json")
        self.assertEqual(tsv, rows)
        self.assertEqual(len(lines), len(rows) - 1)
        for line, row in zip(lines, rows[1:]):
            self.assertEqual([line["state"], line["zip"], str(line["year"]), str(line["band"]), line["label"]],
                             [row[0], row[1], row[2], row[3], row[4]])
            self.assertEqual(line["A00100/N1"], number(row[5]))

    def test_a_bad_line_of_standard_input_is_a_usage_error_naming_it(self):
        for text, message in (("CA\nCA:9021\n", 'standard input line 2: ZIP "9021" is not five digits'),
                              ("# x\n\nXX\n", 'standard input line 3: unknown state "XX"'),
                              ("99999\n", 'standard input line 1: ZIP "99999" is reserved (give a state for its total)'),
                              ("CA@2022\n", 'standard input line 1: no measure "N07262" in 2022')):
            with self.subTest(text):
                done = subprocess.run([TOOL, "table", "-", "--measure", "N07262", "--tables", TABLES], input=text,
                                      capture_output=True, text=True)
                self.assertEqual((done.returncode, done.stdout), (2, ""))
                self.assertEqual(done.stderr, "soi-table table: %s\nTry 'soi-table table --help'.\n" % message)


BAND_LABELS = ["1 \u2013 24,999", "25,000 \u2013 49,999", "50,000 \u2013 74,999", "75,000 \u2013 99,999",
               "100,000 \u2013 199,999", "200,000+"]


class States(unittest.TestCase):
    def test_every_state_with_its_fips_and_zips_in_each_year(self):
        status, out, err = run("states", "--format", "csv")
        self.assertEqual(status, 0, err)
        rows = csv_rows(out)
        self.assertEqual(rows[0], ["state", "name", "fips", "zips_2022", "zips_2023"])
        self.assertEqual(sorted(r[0] for r in rows[1:]), sorted(fmt.STATES))
        counts = {y: {} for y in (2022, 2023)}
        for y in counts:
            for (state, zip_number) in Year.of(y).places:
                if zip_number not in RESERVED:
                    counts[y][state] = counts[y].get(state, 0) + 1
        for row in rows[1:]:
            self.assertEqual([int(row[3]), int(row[4])], [counts[2022].get(row[0], 0), counts[2023].get(row[0], 0)])
        fips = {r[0]: r[2] for r in rows[1:]}
        self.assertEqual((fips["AL"], fips["CA"], fips["DC"], fips["WY"]), ("01", "06", "11", "56"))
        listed = json.loads(run("states", "--format", "json")[1])
        self.assertEqual(listed["years"], [2022, 2023])
        self.assertEqual([[s["state"], s["name"], s["fips"]] + [str(n) for n in s["zips"]] for s in listed["states"]],
                         [[r[0], r[1], r[2], r[3], r[4]] for r in rows[1:]])


class RankGrows(unittest.TestCase):
    def rank_csv(self, *arguments):
        status, out, err = run("rank", "--format", "csv", *arguments)
        self.assertEqual(status, 0, err)
        return csv_rows(out), err

    def test_top_all_is_every_place_with_a_value(self):
        rows, _ = self.rank_csv("--top", "all", "--measure", "A00100/N1", "CA")
        values, _ = Rank().expected(Year.of(2023), "CA", "A00100/N1")
        self.assertEqual(len(rows) - 1, len(values))
        status, out, _ = run("rank", "--format", "json", "--top", "3", "--measure", "A00100/N1", "CA")
        answer = json.loads(out)
        self.assertEqual((len(answer["places"]), answer["ranked"]), (3, len(values)))
        status, out, err = run("rank", "--format", "svg", "--top", "100", "US")
        self.assertEqual(status, 0, err)
        self.assertEqual(out.count('<rect class="fernwhistle-bar"'), 100)

    def test_change_between_years(self):
        old, latest = Year.of(2022), Year.of(2023)
        factor = CPI[2023] / CPI[2022]
        cases = [
            ("CA, all bands", ["--measure", "A00100/N1", "CA"], "CA", None, False, 1.0),
            ("CA, band 6, in percent", ["--measure", "N1", "--band", "6", "--percent", "CA"], "CA", 6, True, 1.0),
            ("US in 2023 dollars", ["--measure", "A00200", "--dollars-of", "2023", "US"], "US", None, False, factor),
            ("the states in percent in 2023 dollars",
             ["--measure", "derived", "--dollars-of", "2023", "--percent", "states"], "states", None, True, factor),
        ]
        for name, arguments, scope, band, percent, dollars in cases:
            with self.subTest(name):
                rows, err = self.rank_csv("--change", "2022..2023", "--top", "all", *arguments)
                self.assertEqual(rows[0], ["rank", "state", "zip", "label", "value_a", "value_b",
                                           "pct_change" if percent else "change"])
                measure = arguments[arguments.index("--measure") + 1]
                earlier = set(scope_places(old, scope))
                later = set(scope_places(latest, scope))
                expected, unavailable = [], 0
                for place in sorted(earlier | later):
                    a = place_value(old, *place, band, measure, dollars) if place in earlier else None
                    b = place_value(latest, *place, band, measure) if place in later else None
                    if a is None or b is None or (percent and a == 0):
                        unavailable += 1
                        continue
                    expected.append((place, a, b, (b - a) / abs(a) * 100 if percent else b - a))
                self.assertTrue(earlier ^ later or scope == "states", "a place in one year alone")
                got = {(r[1], int(r[2]) if r[2] else 0): (float(r[4]), float(r[5]), float(r[6])) for r in rows[1:]}
                self.assertEqual(got, {p: (a, b, c) for p, a, b, c in expected})
                changes = [float(r[6]) for r in rows[1:]]
                self.assertEqual(changes, sorted(changes, reverse=True))
                if unavailable:
                    self.assertIn("soi-table rank: %d places left out, their value unavailable" % unavailable, err)
                else:
                    self.assertNotIn("left out", err)

    def test_shares_of_counts_and_amounts(self):
        year = Year.of(2023)
        for arguments, measure in ((["--band", "6", "--share", "TX"], "N1"),
                                   (["--band", "6", "--share", "--measure", "A00100", "states"], "A00100"),
                                   (["--band", "1", "--share", "--measure", "a00200", "DC"], "A00200")):
            with self.subTest(arguments):
                rows, _ = self.rank_csv("--top", "all", *arguments)
                scope = arguments[-1]
                band = int(arguments[1])
                self.assertEqual(rows[0], ["rank", "state", "zip", "label", "share", "count", "total"])
                expected = {}
                for place in scope_places(year, scope):
                    part, whole = place_value(year, *place, band, measure), place_value(year, *place, None, measure)
                    if part is not None and whole:
                        expected[place] = (part / whole * 100, part, whole)
                got = {(r[1], int(r[2]) if r[2] else 0): (float(r[4]), float(r[5]), float(r[6])) for r in rows[1:]}
                self.assertEqual(got, expected)

    def test_a_cut_tie_is_counted_or_kept(self):
        year = Year.of(2023)
        values = sorted((v for v in (place_value(year, s, z, 6, "N1") for s, z in scope_places(year, "CA"))
                         if v is not None), reverse=True)
        cut = next(k for k in range(1, len(values)) if values[k - 1] == values[k] and
                   (k < 2 or values[k - 2] != values[k - 1]))
        tied = values.count(values[cut - 1])
        rank = values.index(values[cut - 1]) + 1
        for extra, expect_rows, line in (([], cut, ["soi-table rank: %d more place%s share%s rank %d" % (
                                              tied - 1, "" if tied == 2 else "s", "s" if tied == 2 else "", rank)]),
                                         (["--with-ties"], cut + tied - 1, [])):
            with self.subTest(extra):
                rows, err = self.rank_csv("--measure", "N1", "--band", "6", "--top", str(cut), *extra, "CA")
                self.assertEqual(len(rows) - 1, expect_rows)
                self.assertEqual([float(r[4]) for r in rows[1:]], values[:expect_rows])
                self.assertEqual({int(r[0]) for r in rows[1:] if float(r[4]) == values[cut - 1]}, {rank})
                self.assertEqual([l for l in err.splitlines() if "share" in l], line)
        rows, err = self.rank_csv("--measure", "N1", "--band", "6", "--top", str(rank + tied - 1), "CA")
        self.assertEqual([l for l in err.splitlines() if "share" in l], [])


class Where(unittest.TestCase):
    def where(self, *arguments):
        status, out, err = run("where", "--format", "csv", *arguments)
        self.assertEqual(status, 0, err)
        rows = csv_rows(out)
        self.assertEqual(rows[0], ["band", "label", "value", "scope", "rank", "ranked", "percentile",
                                   "lower_quartile", "median", "upper_quartile"])
        return rows[1:]

    def expect(self, rows, year, place, measure, scopes):
        import statistics
        lines = iter(rows)
        for band in list(range(1, 7)) + [None]:
            own = place_value(year, *place, band, measure)
            for scope in scopes:
                row = next(lines)
                values = [v for v in (place_value(year, s, z, band, measure) for s, z in scope_places(year, scope))
                          if v is not None]
                self.assertEqual(row[:4], ["all" if band is None else str(band),
                                           "All bands" if band is None else BAND_LABELS[band - 1],
                                           "" if own is None else row[2], scope])
                self.assertEqual(number(row[2]), own)
                self.assertEqual(int(row[5]), len(values))
                if own is None:
                    self.assertEqual(row[4], "")
                else:
                    self.assertEqual(int(row[4]), 1 + sum(v > own for v in values))
                    self.assertEqual(float(row[6]), sum(v <= own for v in values) / len(values) * 100)
                quartiles = statistics.quantiles(values, n=4, method="inclusive")
                for got, want in zip(row[7:], quartiles):
                    self.assertAlmostEqual(float(got), want, delta=abs(want) * 1e-12)
        self.assertIsNone(next(lines, None))

    def test_places_at_the_ends_and_in_a_tie(self):
        year = Year.of(2023)
        by_value = sorted(((place_value(year, s, z, None, "A00100/N1"), (s, z)) for s, z in scope_places(year, "DC")
                           if place_value(year, s, z, None, "A00100/N1") is not None))
        ties = {}
        for s, z in scope_places(year, "US"):
            v = place_value(year, s, z, 1, "N1")
            if v is not None:
                ties.setdefault(v, []).append((s, z))
        tied = next(places for v, places in sorted(ties.items()) if len(places) > 1)[0]
        lacking = next(p for p in scope_places(year, "WI") if len(year.bands(*p)) < 6)
        for name, place, measure in (("the highest of DC", by_value[-1][1], "A00100/N1"),
                                     ("the lowest of DC", by_value[0][1], "A00100/N1"),
                                     ("a tie in band 1", tied, "N1"),
                                     ("a ZIP lacking a band", lacking, "derived")):
            with self.subTest(name):
                rows = self.where("--measure", measure, "%s:%05d" % place)
                self.expect(rows, year, place, measure, [place[0], "US"])
                if name == "the highest of DC":
                    self.assertEqual((rows[12][4], rows[12][6]), ("1", "100"))
                if name == "the lowest of DC":
                    self.assertEqual(rows[12][4], rows[12][5])

    def test_a_state_among_the_states_and_a_bare_zip(self):
        self.expect(self.where("--measure", "A00200", "TX"), Year.of(2023), ("TX", 0), "A00200", ["states"])
        self.expect(self.where("90210@2022"), Year.of(2022), ("CA", 90210), "derived", ["CA", "US"])
        status, out, err = run("where", "--format", "json", "CA:90210")
        answer = json.loads(out)
        self.assertEqual((answer["place"]["label"], len(answer["rows"])), ("CA 90210", 14))


# The tile map's grid: each state at its row and column.
TILE_GRID = """
AK . . . . . . . . . . ME
.  . . . . . . . . . VT NH
.  WA ID MT ND MN IL WI MI NY RI MA
.  OR NV WY SD IA IN OH PA NJ CT .
.  CA UT CO NE MO KY WV VA MD DE .
.  . AZ NM KS AR TN NC SC DC . .
.  . . . OK LA MS AL GA . . .
HI . . . TX . . . . FL . .
"""
CLASS_COLOURS = ["#FDE725", "#5DC963", "#21908C", "#3B528B", "#440154"]


class StateMap(unittest.TestCase):
    def test_every_state_at_its_cell_in_its_class_colour(self):
        import shutil
        import tempfile
        import xml.etree.ElementTree as ElementTree
        year = Year.of(2023)
        status, out, err = run("rank", "--format", "svg", "--map", "--measure", "A00100/N1", "states")
        self.assertEqual(status, 0, err)
        root = ElementTree.fromstring(out.encode())
        svg = "{http://www.w3.org/2000/svg}"
        tiles = {r.get("data-state"): r for r in root.iter(svg + "rect") if r.get("class") == "fernwhistle-tile"}
        self.assertEqual(sorted(tiles), sorted(fmt.STATES))
        cells = {code: (row, column) for row, line in enumerate(TILE_GRID.strip("\n").split("\n"))
                 for column, code in enumerate(line.split()) if code != "."}
        x0, y0 = float(tiles["AK"].get("x")), float(tiles["AK"].get("y"))
        pitch = (float(tiles["ME"].get("x")) - x0) / 11
        self.assertEqual(pitch, (float(tiles["HI"].get("y")) - y0) / 7)
        values = {s: place_value(year, s, 0, None, "A00100/N1") for s in fmt.STATES}
        ordered = sorted(fmt.STATES, key=lambda s: values[s])
        classes = {}
        for at, state in enumerate(ordered):
            same = at > 0 and values[ordered[at - 1]] == values[state]
            classes[state] = classes[ordered[at - 1]] if same else at * 5 // len(ordered)
        labels = {t.text: t for t in root.iter(svg + "text") if t.get("class") == "fernwhistle-tile-label"}
        for state, (row, column) in cells.items():
            tile = tiles[state]
            self.assertEqual((float(tile.get("x")), float(tile.get("y"))), (x0 + column * pitch, y0 + row * pitch),
                             state)
            self.assertEqual(tile.get("fill"), CLASS_COLOURS[classes[state]], state)
            self.assertIn(state, labels)
            self.assertTrue(tile.find(svg + "title").text.startswith(stateName(state) + ": $"))
        desc = root.find(svg + "desc").text
        for state in fmt.STATES:
            self.assertIn("%s: $" % stateName(state), desc)
        legend = [t.text for t in root.iter(svg + "text") if t.get("class") == "fernwhistle-legend"]
        self.assertEqual(len(legend), 5)
        self.assertEqual(root.find(svg + "text[@class='fernwhistle-subtitle']").text, "Synthetic test data, not IRS figures")
        # Drawn: the renderer's pixels inside each square are its class colour.
        with tempfile.TemporaryDirectory() as work:
            source, png = os.path.join(work, "map.svg"), os.path.join(work, "map.png")
            with open(source, "w", encoding="utf-8") as f:
                f.write(out)
            subprocess.run(["rsvg-convert", "--format", "png", "--output", png, source], check=True, timeout=60)
            data = subprocess.run(["convert", png, "-compress", "none", "ppm:-"], check=True,
                                  capture_output=True).stdout.split()
            width = int(data[1])
            pixels = list(map(int, data[4:]))
            for state, tile in tiles.items():
                x, y = int(float(tile.get("x"))) + 5, int(float(tile.get("y"))) + 5
                at = (y * width + x) * 3
                colour = CLASS_COLOURS[classes[state]]
                self.assertEqual(tuple(pixels[at:at + 3]), tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5)), state)


def stateName(code):
    status, out, _ = run("states", "--format", "json")
    return next(s["name"] for s in json.loads(out)["states"] if s["state"] == code)


def copy_of_tables(folder, changed, without=()):
    """The 2023 tables and the record in folder: the files named in changed
    copied, to be written to, the others linked; none of those in without."""
    for name in os.listdir(TABLES):
        if (name.startswith("soi2023") or name.endswith(".txt")) and name not in without:
            (shutil.copy if name in changed else os.link)(os.path.join(TABLES, name), os.path.join(folder, name))


class DamagedTable(unittest.TestCase):
    """A copy of the tables with bytes overwritten inside California's
    records, in the table or in its column form: what reads them is refused,
    naming the file; what does not answers as from the intact table. The
    walks of every ZIP code read the keys and the columns they use from the
    column form, the lookups of a place the table's records."""

    WALKS = (["zips", "CA"], ["rank", "US"], ["rank", "CA", "--measure", "N1"])
    UNTOUCHED = (["zips", "DC"], ["rank", "TX", "--top", "3"])

    def test_walks_refuse_what_they_read_and_only_that(self):
        year = Year.of(2023)
        first = min(i for (s, _), bands in year.places.items() if s == "CA" for i in bands.values())
        damaged_place = fmt.decode_key(year.table.key(first + 50))
        layout = columns_fmt.Layout(year.table.count, len(year.table.codes))
        unread = layout.column(year.column["A02650"]) + 4 * (first + 50)
        every, n1 = set(range(len(self.WALKS))), {0, 2}
        cases = [
            # file, offset, the walks that read it
            ("soi2023.columns", layout.keys + 8 * (first + 50), every),
            ("soi2023.columns", layout.column(year.column["N1"]) + 4 * (first + 50) - 32, n1),
            ("soi2023.columns", unread, set()),
            ("soi2023.bin", (first + 50) * year.table.size + 100, set()),
        ]
        for name, offset, refused in cases:
            with tempfile.TemporaryDirectory() as folder:
                copy_of_tables(folder, [name])
                path = os.path.join(folder, name)
                with open(path, "r+b") as table:
                    table.seek(offset)
                    table.write(b"\xff" * 64)
                for walk, arguments in enumerate(self.WALKS):
                    with self.subTest(name, offset=offset, verb=" ".join(arguments)):
                        done = subprocess.run([TOOL, *arguments, "--tables", folder], capture_output=True, text=True)
                        if walk in refused:
                            self.assertEqual((done.returncode, done.stdout), (1, ""))
                            self.assertIn(path + ": damaged", done.stderr)
                        else:
                            self.assertEqual((done.returncode, done.stdout), run(*arguments)[:2])
                for arguments in self.UNTOUCHED:
                    with self.subTest(name, offset=offset, verb=" ".join(arguments)):
                        damaged = subprocess.run([TOOL, *arguments, "--tables", folder], capture_output=True, text=True)
                        self.assertEqual((damaged.returncode, damaged.stdout), run(*arguments)[:2])
                place = "%s:%05d" % damaged_place[:2]
                with self.subTest(name, offset=offset, verb="compare " + place):
                    done = subprocess.run([TOOL, "compare", place, "TX", "--tables", folder], capture_output=True,
                                          text=True)
                    if name == "soi2023.bin":
                        self.assertEqual((done.returncode, done.stdout), (1, ""))
                        self.assertIn(path + ": damaged", done.stderr)
                    else:
                        self.assertEqual((done.returncode, done.stdout), run("compare", place, "TX")[:2])

    def test_a_walk_of_every_record_names_the_first_damaged_block(self):
        # Far into the table, where the blocks are hashed ahead of the walk,
        # by whichever thread comes to them first: the walk still stops at
        # the first block it reads that does not match, and names it. Without
        # its column form the walk reads the records; with it, the keys and
        # the two columns of A00100/N1.
        block = 4096
        year = Year.of(2023)
        size = os.path.getsize(os.path.join(TABLES, "soi2023.bin"))
        layout = columns_fmt.Layout(year.table.count, len(year.table.codes))
        amounts, counts = (layout.column(year.column[code]) for code in ("A00100", "N1"))
        end_of_amounts = amounts + 4 * year.table.count
        forms = [
            ("soi2023.bin", size, [
                ("one byte of the last block", [size - 1]),
                ("two blocks, the later one found first or not", [size * 9 // 10, size * 6 // 10]),
                ("the last byte of one block and the first of the next", [size // 2 // block * block - 1]),
            ]),
            ("soi2023.columns", end_of_amounts, [
                ("one byte of a column's last block", [end_of_amounts - 1]),
                ("two columns, the later one read first or not", [amounts + 4000, counts + 40000]),
                ("the last byte of one block of keys and the first of the next",
                 [layout.keys + 40 * block - 1]),
            ]),
        ]
        for name, end, cases in forms:
            for kind, offsets in cases:
                with self.subTest(kind, file=name), tempfile.TemporaryDirectory() as folder:
                    copy_of_tables(folder, [name], without=() if name.endswith(".columns") else ["soi2023.columns"])
                    path = os.path.join(folder, name)
                    with open(path, "r+b") as table:
                        for offset in offsets:
                            table.seek(offset)
                            original = table.read(2 if offset + 2 <= end else 1)
                            table.seek(offset)
                            table.write(bytes(b ^ 0x5A for b in original))
                    done = subprocess.run([TOOL, "rank", "US", "--measure", "A00100/N1", "--tables", folder],
                                          capture_output=True, text=True)
                    self.assertEqual((done.returncode, done.stdout), (1, ""))
                    first = min(offsets) // block * block
                    self.assertTrue(done.stderr.startswith("soi-table: %s: damaged: bytes %d to %d " % (
                        path, first, min(first + block, size if name.endswith(".bin") else end_of_amounts + block) - 1)),
                        done.stderr)
                    self.assertEqual(len(done.stderr.splitlines()), 1, done.stderr)


class ColumnForm(unittest.TestCase):
    """Every walk of a whole table answers the same from the table's column
    form as from its records (the tables without their column form); the
    answers from the column form are the ones the tests above hold to the
    independent reading."""

    QUESTIONS = [
        ["zips", "CA", "--format", "csv"],
        ["rank", "US", "--measure", "A00100/N1", "--top", "all"],
        ["rank", "NM", "--measure", "N1", "--band", "4", "--bottom", "40", "--with-ties"],
        ["rank", "US", "--share", "--band", "6", "--measure", "A00100", "--format", "csv"],
        ["rank", "US", "--change", "2022..2023", "--percent", "--measure", "derived", "--top", "all"],
        ["rank", "WI", "--change", "2022..2023", "--measure", "A00100", "--dollars-of", "2023", "--top", "all"],
        ["table", "US", "--measure", "A00100", "--measure", "N1", "--band", "all"],
        ["table", "MA", "--measure", "derived", "--measure", "A00100/N1", "--measure", "A02650", "--year", "2022"],
        ["where", "--measure", "A00100/N1", "CA:90210", "--format", "csv"],
        ["where", "WI:53706@2022"],
        ["states", "--format", "csv"],
    ]

    def test_every_whole_table_question_answers_as_from_the_records(self):
        with tempfile.TemporaryDirectory() as folder:
            for name in os.listdir(TABLES):
                if not name.endswith(".columns"):
                    os.link(os.path.join(TABLES, name), os.path.join(folder, name))
            for arguments in self.QUESTIONS:
                with self.subTest(" ".join(arguments)):
                    rows = subprocess.run([TOOL, *arguments, "--tables", folder], capture_output=True, text=True)
                    self.assertEqual(rows.returncode, 0, rows.stderr)
                    self.assertEqual(run(*arguments), (rows.returncode, rows.stdout, rows.stderr))


def main():
    global TOOL, TABLES
    TOOL, TABLES = sys.argv[1], sys.argv[2]
    del sys.argv[1:3]
    unittest.main(verbosity=2)


if __name__ == "__main__":
    main()
