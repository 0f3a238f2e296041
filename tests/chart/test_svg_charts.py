"""The charts of `soi-table ... --format svg` as a user meets them: the real
tool's output parsed as XML, its bars held against the values of the tables'
own reader (tests/support), and the file drawn to PNG by a real SVG
renderer (rsvg-convert), whose pixels must show the bars where they are.

    python3 test_svg_charts.py --tool SOI_TABLE --tables DIR --work DIR GROUP
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
import soi_table_format as fmt  # noqa: E402
import table_record  # noqa: E402

config = {}

SVG = "{http://www.w3.org/2000/svg}"
BLUE, ORANGE = "#0072B2", "#E69F00"
STAND_IN = "Synthetic test data, not IRS figures"
SPANISH_STAND_IN = "Datos de prueba sint\u00e9ticos, no del IRS"
BANDS = ["1 \u2013 24,999", "25,000 \u2013 49,999", "50,000 \u2013 74,999", "75,000 \u2013 99,999",
         "100,000 \u2013 199,999", "200,000+"]
YEAR = 2023


def run_tool(*arguments):
    return subprocess.run([config["tool"], *arguments], capture_output=True, timeout=60)


def chart(*arguments):
    """The SVG of a successful run, parsed."""
    done = run_tool(*arguments)
    if done.returncode != 0:
        raise AssertionError("%s: exit %d, %s" % (" ".join(arguments), done.returncode, done.stderr.decode()))
    return done.stdout, ET.fromstring(done.stdout)


def of_class(root, tag, kind):
    """The elements of a kind, whose class names carry the project's prefix
    so that a page's own rules leave an inlined chart alone."""
    return [element for element in root.iter(SVG + tag) if element.get("class") == "fernwhistle-" + kind]


def number(element, name):
    return float(element.get(name))


def label_value(text):
    """"$1,234.50", "−$5,000" or "1,200" as the number it stands for."""
    match = re.fullmatch(r"([\u2212-]?)\$?([0-9,]+(?:\.[0-9]+)?)", text)
    if not match:
        raise AssertionError("not a value label: %r" % text)
    return (-1 if match.group(1) else 1) * float(match.group(2).replace(",", ""))


def value_scale(test, root, along):
    """The chart's own scale, from its gridlines and their labels: (pixel of
    zero, pixels per unit, the farthest gridline's distance from zero in
    units), pixels counted down (y) or right (x)."""
    lines = of_class(root, "line", "grid")
    ticks = of_class(root, "text", "tick")
    test.assertGreaterEqual(len(lines), 2)
    coordinate = "y" if along == "y1" else "x"
    pairs = []
    for line in lines:
        at = number(line, along)
        nearest = min(ticks, key=lambda tick: abs(number(tick, coordinate) - at))
        test.assertLess(abs(number(nearest, coordinate) - at), 6, "a gridline without its label")
        pairs.append((label_value(nearest.text), at))
    (v1, p1), (v2, p2) = min(pairs), max(pairs)
    per_unit = (p2 - p1) / (v2 - v1)
    return p1 - v1 * per_unit, per_unit, max(abs(value) for value, _ in pairs)


def rendered(test, svg, name):
    """The SVG drawn by rsvg-convert, as rows of (r, g, b)."""
    work = config["work"]
    source, png = os.path.join(work, name + ".svg"), os.path.join(work, name + ".png")
    with open(source, "wb") as f:
        f.write(svg)
    subprocess.run(["rsvg-convert", "--format", "png", "--output", png, source], check=True, timeout=60)
    data = subprocess.run(["convert", png, "-compress", "none", "ppm:-"], check=True,
                          capture_output=True).stdout.split()
    width, height = int(data[1]), int(data[2])
    values = list(map(int, data[4:]))
    return width, height, lambda x, y: tuple(values[(y * width + x) * 3:(y * width + x) * 3 + 3])


def colour(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


# What a chart is drawn with: shapes and text, nothing that runs, loads or
# embeds.
DRAWN_WITH = {SVG + tag for tag in ("svg", "title", "desc", "rect", "line", "text")}


def expect_standalone(test, svg, root, height=450):
    """SVG 1.1 that needs nothing beyond itself and speaks in text."""
    test.assertEqual(root.tag, SVG + "svg")
    test.assertEqual(root.get("version"), "1.1")
    test.assertEqual(root.get("viewBox"), "0 0 800 %d" % height)
    for element in root.iter():
        test.assertIn(element.tag, DRAWN_WITH)
        for name, value in element.attrib.items():
            test.assertFalse(name.startswith("on") or "href" in name, name)
            test.assertNotIn("url(", value)
    test.assertIsNotNone(root.find(SVG + "title"))
    test.assertIsNotNone(root.find(SVG + "desc"))
    test.assertNotIn(b"<!", svg)   # no DOCTYPE, no entity to fetch


def expect_bars_where_drawn(test, svg, root, name, height=450):
    """The renderer's picture has the viewBox's size and, in the middle of
    every bar that is more than a sliver, the bar's colour."""
    width, tall, pixel = rendered(test, svg, name)
    test.assertEqual((width, tall), (800, height))
    drawn = 0
    for bar in of_class(root, "rect", "bar"):
        w, h = number(bar, "width"), number(bar, "height")
        if w < 3 or h < 3:
            continue
        x, y = int(number(bar, "x") + w / 2), int(number(bar, "y") + h / 2)
        got, wanted = pixel(x, y), colour(bar.get("fill"))
        test.assertTrue(all(abs(a - b) <= 8 for a, b in zip(got, wanted)), "(%d, %d): %s, not %s" %
                        (x, y, got, wanted))
        drawn += 1
    test.assertGreater(drawn, 0)
    test.assertEqual(pixel(width - 2, tall - 2), (255, 255, 255))


def fixture_folder(name, source, records):
    """A folder with a small table of YEAR and, unless source is None, its
    record as the build writes it, table-source.txt, saying source."""
    folder = os.path.join(config["work"], name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    codes = fmt.codes(YEAR)
    rows = []
    for (state, zip_number, band), values in records.items():
        stored = [1000 * band + i for i in range(len(codes))]
        for code, value in values.items():
            stored[codes.index(code)] = value
        rows.append((fmt.record_key(state, zip_number, band), stored))
    with open(os.path.join(folder, "soi%d.bin" % YEAR), "wb") as table:
        for key, stored in sorted(rows):
            table.write(fmt.record_bytes(key, stored))
    if source is not None:
        # The build records every year's table: 2022's is one record here.
        with open(os.path.join(folder, "soi2022.bin"), "wb") as table:
            table.write(fmt.record_bytes(fmt.record_key("CA", 0, 1), [0] * len(fmt.codes(2022))))
        done = run_tool("record", "--tables", folder)
        assert done.returncode == 0, done.stderr
        path = os.path.join(folder, "table-source.txt")
        with open(path) as f:
            tables_lines = f.read().split("\n", 1)[1]
        with open(path, "w") as f:
            f.write(source + "\n" + tables_lines + table_record.source_lines(config["tool"], source))
    return folder


# A state and its ZIP with some bands only; TX's business income is a loss in
# band 2, so its bar hangs below zero.
FIXTURE = {("CA", 0, band): {"A00200": 40000 * band, "N00200": 1000, "N1": 1500 * band, "A00900": 900 * band}
           for band in range(1, 7)}
FIXTURE.update({("TX", 0, band): {"A00200": 30000 * band, "N00200": 900, "N1": 1200 * band,
                                  "A00900": -4200 if band == 2 else 700 * band} for band in range(1, 7)})
FIXTURE.update({("CA", 90210, band): {"A00200": 100 * band, "N00200": 0 if band == 2 else 10, "N1": 20,
                                      "A00900": 5} for band in (1, 2, 3)})


class Compare(unittest.TestCase):
    def check_comparison(self, tables, places, code, labels, spanish=False):
        """The chart of one comparison against the table: returns its root."""
        arguments = ["compare", "--format", "svg", "--tables", tables] + (["--measure", code] if code else []) + \
            (["--spanish"] if spanish else []) + list(places)
        svg, root = chart(*arguments)
        expect_standalone(self, svg, root)
        # A place may carry its year: "CA@2022".
        read = {}
        expected = []
        for band in range(1, 7):
            for place in places:
                place, _, year_text = place.partition("@")
                year = int(year_text or YEAR)
                if year not in read:
                    read[year] = fmt.Table(os.path.join(tables, "soi%d.bin" % year), year)
                state, _, zip_text = place.partition(":")
                expected.append(fmt.measure_value(read[year].record(state, int(zip_text or 0), band), code))

        bars = of_class(root, "rect", "bar")
        drawn = [value for value in expected if value is not None]
        self.assertEqual(len(bars), len(drawn))
        self.assertEqual(len(of_class(root, "text", "unavailable")), len(expected) - len(drawn))
        for dash in of_class(root, "text", "unavailable"):
            self.assertEqual(dash.text, "\u2014")
        zero, per_unit, farthest_tick = value_scale(self, root, "y1")
        zero_lines = of_class(root, "line", "zero")
        self.assertEqual(len(zero_lines), 1)
        self.assertAlmostEqual(number(zero_lines[0], "y1"), zero, delta=0.5)
        self.assertGreaterEqual(farthest_tick, max(abs(value) for value in drawn))
        colours = [bar.get("fill") for bar in bars]
        self.assertEqual(colours, [BLUE if i % 2 == 0 else ORANGE for i, value in enumerate(expected)
                                   if value is not None])
        for bar, value in zip(bars, drawn):
            with self.subTest(value=value):
                y, height = number(bar, "y"), number(bar, "height")
                self.assertAlmostEqual(height, abs(value * per_unit), delta=0.5)
                # Up from zero, or down from it for a negative value.
                self.assertAlmostEqual(y + height if value >= 0 else y, zero, delta=0.5)
        # The bars follow the bands from left to right.
        lefts = [number(bar, "x") for bar in bars]
        self.assertEqual(lefts, sorted(lefts))
        self.assertEqual([text.text for text in of_class(root, "text", "category")], BANDS)
        self.assertEqual([text.text for text in of_class(root, "text", "legend")], labels)
        return svg, root

    def test_the_builds_tables_for_each_kind_of_measure(self):
        tables = config["tables"]
        with open(os.path.join(tables, "table-source.txt")) as f:
            stand_in = f.readline().strip() not in ("published", "published, unverified")
        cases = [
            (("CA", "TX"), None, ["California", "Texas"], "Average wages per wage return (USD)"),
            (("CA:90210", "TX:75001"), "A00200", ["CA 90210", "TX 75001"], "Salaries and wages amount  [A00200]"),
            (("NY", "WY"), "N1", ["New York", "Wyoming"], "Number of returns  [N1]"),
        ]
        for places, code, labels, measure_title in cases:
            with self.subTest(places=places, code=code):
                svg, root = self.check_comparison(tables, places, code, labels)
                title = "%s \u00b7 %d" % (measure_title, YEAR)
                self.assertEqual(root.find(SVG + "title").text, title)
                self.assertEqual(of_class(root, "text", "title")[0].text, title)
                description = root.find(SVG + "desc").text
                for word in labels + [measure_title, str(YEAR)]:
                    self.assertIn(word, description)
                subtitles = [text.text for text in of_class(root, "text", "subtitle")]
                self.assertEqual(STAND_IN in subtitles, stand_in)
                # The axis speaks the cells' units.
                ticks = [text.text for text in of_class(root, "text", "tick")]
                if code is None:
                    # Averages have cents, but gridlines on whole dollars do not.
                    self.assertTrue(all(re.fullmatch(r"[\u2212]?\$[0-9,]+", t) for t in ticks), ticks)
                elif code.startswith("A"):
                    self.assertTrue(all(re.fullmatch(r"[\u2212]?\$[0-9,]+", t) for t in ticks), ticks)
                else:
                    self.assertTrue(all(re.fullmatch(r"-?[0-9,]+", t) for t in ticks), ticks)
                expect_bars_where_drawn(self, svg, root, "compare-%s" % "-".join(places).replace(":", "-"))

    def test_a_place_in_two_years(self):
        _, root = self.check_comparison(config["tables"], ("CA@2022", "CA@2023"), "N1",
                                        ["California \u00b7 2022", "California \u00b7 2023"])
        self.assertEqual(root.find(SVG + "title").text, "Number of returns  [N1] \u00b7 2022 \u00b7 2023")

    def test_a_loss_hangs_below_zero_and_missing_bands_are_dashes(self):
        tables = fixture_folder("negative", None, FIXTURE)
        svg, root = self.check_comparison(tables, ("CA", "TX"), "A00900", ["California", "Texas"])
        # The gains lead: the axis ends close below the loss, not a gridline
        # step or more past it, and the loss is written upward from zero.
        ticks = sorted(label_value(text.text) for text in of_class(root, "text", "tick"))
        self.assertGreater(ticks[0], -4200000 - (ticks[1] - ticks[0]))
        zero_y = number(of_class(root, "line", "zero")[0], "y1")
        loss = [text for text in of_class(root, "text", "value") if text.text == "\u2212$4,200,000"]
        self.assertEqual(len(loss), 1)
        self.assertLess(number(loss[0], "y"), zero_y)
        # Every gridline's label is whole dollars, as the amounts are.
        self.assertTrue(all("." not in text.text for text in of_class(root, "text", "tick")))
        expect_bars_where_drawn(self, svg, root, "compare-negative")
        # CA 90210 has bands 1 to 3, and no wage returns in band 2.
        svg, root = self.check_comparison(tables, ("CA:90210", "TX"), None, ["CA 90210", "Texas"])
        self.assertEqual(len(of_class(root, "rect", "bar")), 8)

    def test_the_stand_in_subtitle_exactly_on_stand_in_tables(self):
        for source, stand_in in ((None, True), ("synthetic", True), ("published", False)):
            with self.subTest(source=source):
                tables = fixture_folder("source", source, FIXTURE)
                for spanish, subtitle in ((False, STAND_IN), (True, SPANISH_STAND_IN)):
                    _, root = self.check_comparison(tables, ("CA", "TX"), "N1", ["California", "Texas"], spanish)
                    subtitles = [text.text for text in of_class(root, "text", "subtitle")]
                    self.assertEqual(subtitle in subtitles, stand_in)
                    self.assertEqual(STAND_IN in root.find(SVG + "desc").text, stand_in and not spanish)

    def test_spanish_band_header(self):
        _, root = self.check_comparison(config["tables"], ("CA", "TX"), None, ["California", "Texas"], True)
        self.assertEqual([text.text for text in of_class(root, "text", "category-title")],
                         ["Tramo de ingreso (USD)"])
        self.assertEqual(of_class(root, "text", "title")[0].text,
                         "Salario medio por declaraci\u00f3n con sueldo (USD) \u00b7 %d" % YEAR)

    def test_what_gives_no_chart_prints_none(self):
        for arguments, status in ((["CA", "TX:90210"], 1), (["CA"], 2)):
            done = run_tool("compare", "--format", "svg", *arguments)
            self.assertEqual((done.returncode, done.stdout), (status, b""))
        done = run_tool("export", "--format", "svg", "CA")
        self.assertEqual((done.returncode, done.stdout), (2, b""))


def state_zips(table, state):
    """{zip: {band: record}} of the state's ZIP codes (no total, no
    remainder), walked in key order from the first record of the state."""
    zips = {}
    for index in range(table.first_not_below(fmt.record_key(state, 0, 0)), table.count):
        key_state, zip_number, band = fmt.decode_key(table.key(index))
        if key_state != state:
            break
        if zip_number not in (0, 99999):
            zips.setdefault(zip_number, {})[band] = table.values_at(index)
    return zips


def derived_all_bands(bands):
    """The derived average over all six bands: their wages over their wage
    returns; None without all six or without wage returns."""
    if len(bands) != 6:
        return None
    returns = sum(record["N00200"] for record in bands.values())
    return sum(record["A00200"] for record in bands.values()) * 1000.0 / returns if returns > 0 else None


class Rank(unittest.TestCase):
    def check_ranking(self, arguments, expected, name):
        """The chart of a ranking against (label, value) pairs in rank order."""
        svg, root = chart("rank", "--format", "svg", *arguments)
        height = int(float(root.get("viewBox").split()[3]))
        expect_standalone(self, svg, root, height)
        bars = of_class(root, "rect", "bar")
        self.assertEqual(len(bars), len(expected))
        self.assertEqual([text.text for text in of_class(root, "text", "label")], [label for label, _ in expected])
        zero, per_unit, farthest_tick = value_scale(self, root, "x1")
        self.assertAlmostEqual(number(of_class(root, "line", "zero")[0], "x1"), zero, delta=0.5)
        self.assertGreaterEqual(farthest_tick, max(abs(value) for _, value in expected))
        tops = [number(bar, "y") for bar in bars]
        self.assertEqual(tops, sorted(tops))
        for bar, (label, value) in zip(bars, expected):
            with self.subTest(label):
                x, width = number(bar, "x"), number(bar, "width")
                self.assertAlmostEqual(width, abs(value * per_unit), delta=0.5)
                # Right of zero, or left of it for a negative value.
                self.assertAlmostEqual(x if value >= 0 else x + width, zero, delta=0.5)
                self.assertEqual(bar.get("fill"), BLUE)
        expect_bars_where_drawn(self, svg, root, name, height)
        return root

    def test_the_top_and_bottom_zip_codes_of_a_state(self):
        table = fmt.Table(os.path.join(config["tables"], "soi%d.bin" % YEAR), YEAR)
        values = [(value, zip_number) for zip_number, bands in state_zips(table, "CA").items()
                  for value in [derived_all_bands(bands)] if value is not None]
        for arguments, ranked in ((["--top", "7"], sorted(values, key=lambda v: (-v[0], v[1]))[:7]),
                                  (["--bottom", "3"], sorted(values)[:3])):
            with self.subTest(arguments):
                # Ties would share a rank; the build's tables have none here.
                self.assertEqual(len({value for value, _ in ranked}), len(ranked))
                place = (lambda zip_number: "CA %05d" % zip_number)
                expected = [("%d. %s" % (i + 1 if arguments[0] == "--top" else len(values) - i, place(zip_number)),
                             value) for i, (value, zip_number) in enumerate(ranked)]
                root = self.check_ranking(["--tables", config["tables"]] + arguments + ["CA"], expected,
                                          "rank" + arguments[0])
                self.assertIn("all bands \u00b7 %d" % YEAR, root.find(SVG + "title").text)
                self.assertEqual(of_class(root, "text", "top-tick"), [])

    def test_a_tall_ranking_repeats_its_scale_at_the_top(self):
        _, root = chart("rank", "--format", "svg", "--tables", config["tables"], "--top", "40", "CA")
        self.assertGreater(float(root.get("viewBox").split()[3]), 450)
        bottom, top = of_class(root, "text", "tick"), of_class(root, "text", "top-tick")
        self.assertEqual([(t.text, t.get("x")) for t in top], [(t.text, t.get("x")) for t in bottom])
        first_bar = min(number(bar, "y") for bar in of_class(root, "rect", "bar"))
        self.assertTrue(all(number(t, "y") < first_bar for t in top))
        # The averages' gridlines fall on whole dollars: no cents.
        self.assertTrue(all(re.fullmatch(r"[\u2212]?\$[0-9,]+", t.text) for t in bottom), [t.text for t in bottom])

    def test_states_with_a_loss_below_zero_and_the_stand_in_subtitle(self):
        for source, stand_in in ((None, True), ("published", False)):
            tables = fixture_folder("rank", source, FIXTURE)
            cases = (
                (["--measure", "N1", "--band", "1"], [("1. California", 1500), ("2. Texas", 1200)]),
                (["--measure", "A00900", "--band", "2"], [("1. California", 1800000), ("2. Texas", -4200000)]),
                (["--spanish", "--measure", "N1", "--band", "1"], [("1. California", 1500), ("2. Texas", 1200)]),
            )
            for arguments, expected in cases:
                with self.subTest(source=source, arguments=arguments):
                    root = self.check_ranking(["--tables", tables] + arguments + ["states"], expected,
                                              "rank-%s-%s" % (source, arguments[1]))
                    subtitles = [text.text for text in of_class(root, "text", "subtitle")]
                    subtitle = SPANISH_STAND_IN if "--spanish" in arguments else STAND_IN
                    self.assertEqual(subtitle in subtitles, stand_in)


GROUPS = {group.__name__: group for group in (Compare, Rank)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--tables", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("group", choices=sorted(GROUPS))
    args = parser.parse_args()
    config.update(tool=args.tool, tables=args.tables, work=os.path.join(args.work, args.group))
    os.makedirs(config["work"], exist_ok=True)
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(GROUPS[args.group])
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
