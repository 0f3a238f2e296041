"""End-to-end tests of Fernwhistle.exe under Wine. Each test class is one
group with its own display, prefix copy and application launch; CTest runs
the groups as separate tests, in parallel:

    ctest --test-dir build/windows -R e2e --output-on-failure
    ctest --test-dir build/windows -R e2e.Tray -V      # one group, verbose

or directly, with --display :N to watch a group on a display of your own:

    python3 test_fernwhistle.py --exe EXE --driver DRIVER
        --tables DIR --work DIR --locales DIR [--soi-table TOOL] [--display :N] GROUP
"""

import argparse
import html.parser
import os
import struct
import subprocess
import sys
import time
import unittest

sys.dont_write_bytecode = True  # importing the harness leaves no cache in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fw_e2e as e2e  # noqa: E402
from fw_e2e import settle  # noqa: E402

TEXTS = {
    "en": {
        20: "Place A  /  State", 21: "Place B  /  State", 22: "ZIP (optional)", 23: "ZIP (optional)",
        24: "Tax year", 25: "Measure", 109: "Copy comparison", 110: "Hide to tray", 111: "Exit",
        "column0": "Adjusted gross income (USD)",
        "column3": "Difference \u00b7 B \u2212 A",
        "item0": "Average wages per return reporting wages",
        "derived title": "Average wages per wage return (USD)",
        "band header": "AGI band (USD)",
        "invalid": "Enter five ZIP digits, or leave ZIP blank to compare statewide totals. 00000 and 99999 are reserved.",
        "no rows": "No published rows for %s. Check the ZIP and its state.",
        "success": "Blank ZIP uses the state total. A dash means data is unavailable. "
                   "One return can include more than one earner.",
        "copied": "Comparison copied. Paste it into a spreadsheet or a note.",
        "copy failed": "Could not copy. Close the other clipboard operation and try again.",
        "subtitle": "IRS income comparison",
        "stand-in subtitle": "Synthetic test data, not IRS figures",
        "unverified subtitle": "IRS files, checksums not verified",
        "menu": ["Open comparison", "Copy comparison", "", "Exit"],
        "tip": "Fernwhistle \u00b7 Compare places",
    },
    "es": {
        20: "Lugar A  /  Estado", 21: "Lugar B  /  Estado", 22: "ZIP (opcional)", 23: "ZIP (opcional)",
        24: "A\u00f1o fiscal", 25: "Indicador", 109: "Copiar comparaci\u00f3n", 110: "Ocultar en bandeja",
        111: "Salir",
        "column0": "Ingreso bruto ajustado (USD)",
        "column3": "Diferencia \u00b7 B \u2212 A",
        "item0": "Salario medio por declaraci\u00f3n con sueldo",
        "derived title": "Salario medio por declaraci\u00f3n con sueldo (USD)",
        "band header": "Tramo de ingreso (USD)",
        "invalid": "Escriba cinco cifras de ZIP o deje el campo vac\u00edo para el total estatal. "
                   "00000 y 99999 est\u00e1n reservados.",
        "no rows": "Sin filas publicadas para %s. Compruebe el ZIP y su estado.",
        "success": "Un ZIP vac\u00edo usa el total estatal. Una raya indica datos no disponibles. "
                   "Una declaraci\u00f3n puede incluir varios asalariados.",
        "copied": "Comparaci\u00f3n copiada. P\u00e9guela en una hoja de c\u00e1lculo o una nota.",
        "copy failed": "No se pudo copiar. Cierre la otra operaci\u00f3n del portapapeles y vuelva a intentarlo.",
        "subtitle": "Comparaci\u00f3n de ingresos del IRS",
        "stand-in subtitle": "Datos de prueba sint\u00e9ticos, no del IRS",
        "unverified subtitle": "Archivos del IRS, sumas de control sin verificar",
        "menu": ["Abrir comparaci\u00f3n", "Copiar comparaci\u00f3n", "", "Salir"],
        "tip": "Fernwhistle \u00b7 Comparar lugares",
    },
}

EN = TEXTS["en"]
CALIFORNIA, MASSACHUSETTS, TEXAS, WISCONSIN = 4, 20, 42, 48
STATE_A, ZIP_A, STATE_B, ZIP_B, YEAR, MEASURE, LIST, STATUS, COPY, HIDE, EXIT, CLOCK = (
    101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112)

# Id, class, style, extended style, x, y, width, height (None: the height of
# a closed drop-down list is the system's, not the one it was created with).
CONTROLS = [
    (20, "Static", 0x50000080, 0, 24, 86, 212, 20),
    (22, "Static", 0x50000080, 0, 236, 86, 144, 20),
    (101, "ComboBox", 0x50210003, 0, 24, 111, 202, None),
    (102, "Edit", 0x50010080, 0x200, 236, 111, 144, 25),
    (21, "Static", 0x50000080, 0, 401, 86, 212, 20),
    (23, "Static", 0x50000080, 0, 613, 86, 144, 20),
    (103, "ComboBox", 0x50210003, 0, 401, 111, 202, None),
    (104, "Edit", 0x50010080, 0x200, 613, 111, 144, 25),
    (24, "Static", 0x50000080, 0, 24, 157, 110, 20),
    (25, "Static", 0x50000080, 0, 159, 157, 600, 20),
    (105, "ComboBox", 0x50210003, 0, 24, 180, 120, None),
    (106, "ComboBox", 0x50210003, 0, 159, 180, 598, None),
    (107, "SysListView32", 0x5081000D, 0, 24, 233, 733, 182),
    (108, "Static", 0x50000080, 0, 24, 432, 733, 44),
    (109, "Button", 0x50010000, 0, 24, 489, 158, 32),
    (110, "Button", 0x50010000, 0, 198, 489, 161, 32),
    (111, "Button", 0x50010000, 0, 372, 489, 88, 32),
    (112, "Static", 0x50000082, 0, 474, 496, 283, 23),
]

STATE_NAMES = [
    "Alabama", "Alaska", "Arizona", "Arkansas", "California", "Colorado", "Connecticut", "Delaware", "Florida",
    "Georgia", "Hawaii", "Idaho", "Illinois", "Indiana", "Iowa", "Kansas", "Kentucky", "Louisiana", "Maine",
    "Maryland", "Massachusetts", "Michigan", "Minnesota", "Mississippi", "Missouri", "Montana", "Nebraska",
    "Nevada", "New Hampshire", "New Jersey", "New Mexico", "New York", "North Carolina", "North Dakota", "Ohio",
    "Oklahoma", "Oregon", "Pennsylvania", "Rhode Island", "South Carolina", "South Dakota", "Tennessee", "Texas",
    "Utah", "Vermont", "Virginia", "Washington", "West Virginia", "Wisconsin", "Wyoming", "District of Columbia",
]

# A ZIP place of Texas with all six bands, looked up in the tables.
TEXAS_ZIP_CANDIDATES = ["75001", "75201", "77001", "77002", "78701", "79901", "75002", "76001", "77494", "78201"]


def texas_zip(year):
    for zip_text in TEXAS_ZIP_CANDIDATES:
        if all(e2e.record(year, "TX", int(zip_text), band) for band in range(1, 7)):
            return zip_text
    raise AssertionError("no Texas ZIP with six bands among the candidates in the %d table" % year)


SOURCE_FIELDS = {"published": "IRS SOI", "published, unverified": "Unverified files, not confirmed IRS SOI",
                 "stand-in": "Synthetic stand-in, not IRS SOI"}


def comparison_text(year, label_a, label_b, title, rows, texts=EN):
    source = SOURCE_FIELDS[e2e.origin(year)]
    lines = ["Fernwhistle\t%s\t%d" % (source, year), title,
             "\t".join([texts["band header"], label_a, label_b, "B \u2212 A"])]
    lines += ["\t".join(row) for row in rows]
    return "".join(line + "\r\n" for line in lines)


class _TableCells(html.parser.HTMLParser):
    """Rows of (text, number or None): a cell's number is its sdval, which
    must agree with its x:num."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.rows = []
        self.cell = None

    def handle_starttag(self, tag, attributes):
        if tag == "tr":
            self.rows.append([])
        elif tag == "td":
            attributes = dict(attributes)
            number = attributes.get("sdval")
            if number is not None and attributes.get("x:num") != number:
                raise AssertionError("sdval %s, x:num %s" % (number, attributes.get("x:num")))
            self.cell = ["", None if number is None else float(number)]

    def handle_data(self, data):
        if self.cell is not None:
            self.cell[0] += data

    def handle_endtag(self, tag):
        if tag == "td":
            self.rows[-1].append(tuple(self.cell))
            self.cell = None


def html_cells(document):
    parser = _TableCells()
    parser.feed(document)
    return parser.rows


class Group(unittest.TestCase):
    """One launch shared by the tests of a group; they run in name order and
    each leaves the window in its start-up selections."""

    locale_env = None
    registry_edits = ()
    texts = EN
    locale = "en-US"

    @classmethod
    def make_box(cls):
        return e2e.Sandbox(cls.__name__, cls.locale_env, cls.registry_edits)

    @classmethod
    def setUpClass(cls):
        cls.box = cls.make_box()
        try:
            cls.box.launch()
        except Exception:
            cls.box.close()
            raise
        cls.d = cls.box.driver

    @classmethod
    def tearDownClass(cls):
        cls.box.close()


    def reset(self):
        d = self.d
        for zip_id in (ZIP_A, ZIP_B):
            if d("text", zip_id):
                d("settext", zip_id, "")
        latest = d("combo", YEAR)["count"] - 1
        for combo, index in ((STATE_A, CALIFORNIA), (STATE_B, TEXAS), (YEAR, latest), (MEASURE, 0)):
            if d("combo", combo)["sel"] != index:
                d("select", combo, index)

    def list_view(self):
        return self.d("list", LIST)

    def assert_comparison(self, year, place_a, place_b, labels, code=None):
        """The list, status and Copy button of a comparison of two places
        given as (state, zip number), against the tables; CODE None is the
        derived measure. Returns the expected rows."""
        rows, success = e2e.expected_rows(year, place_a, place_b, code, self.locale)
        view = self.list_view()
        self.assertEqual(view["columns"], [self.texts["column0"], labels[0], labels[1], self.texts["column3"]])
        self.assertEqual(view["rows"], rows)
        if success:
            self.assertEqual(self.d("text", STATUS), self.texts["success"])
        self.assertEqual(self.d("control", COPY)["enabled"], success)
        return rows

    def assert_invalid(self, labels):
        view = self.list_view()
        self.assertEqual(view["columns"], [self.texts["column0"], labels[0], labels[1], self.texts["column3"]])
        self.assertEqual(view["rows"], [])
        self.assertEqual(self.d("text", STATUS), self.texts["invalid"])
        self.assertFalse(self.d("control", COPY)["enabled"])

    def focus(self):
        return self.d("window")["focus"]

    def click_control(self, control_id, dx=None, dy=8):
        x, y, width, _ = self.d("control", control_id)["rect"]
        self.box.click(x + (dx if dx is not None else width // 2), y + dy)

    def focus_zip(self, zip_id):
        # A click on the right part of the field puts the caret at the end.
        # On a machine busy with builds the X server can drop a click, so one
        # that came to nothing is given once more.
        for _ in range(2):
            self.click_control(zip_id, dx=130, dy=12)
            if settle(lambda: self.focus() == zip_id, timeout=5.0):
                return
        self.fail("the ZIP field did not take the focus")

    def wait_text(self, control_id, text, timeout=5.0):
        settle(lambda: self.d("text", control_id) == text, timeout)
        return self.d("text", control_id)

    def menu(self, opening="WM_RBUTTONUP"):
        """Opens the tray menu the way a right click on the icon does."""
        self.assertTrue(self.d("post", 0, "WM_TRAYNOTIFY", 1, opening))
        shown = self.d("menu", 5000)
        self.assertIsNotNone(shown, "the tray menu did not open")
        return shown

    def menu_items(self, opening="WM_RBUTTONUP"):
        """(id, text, grayed) of each item of the tray menu it opens; None
        stands for the separator."""
        items = self.menu(opening)["items"]
        self.assertIsNotNone(items, "the menu reader found no menu")
        return [None if i["separator"] else (i["id"], i["text"], i["grayed"]) for i in items]

    def expected_menu(self, copy_grayed):
        texts = self.texts["menu"]
        return [(1, texts[0], False), (2, texts[1], copy_grayed), None, (3, texts[3], False)]

    def choose(self, position):
        """Chooses the menu item at POSITION (separators not counted)."""
        self.d("menu-choose", position + 1)
        settle(lambda: self.d("menu-gone"))

    def visible(self):
        return self.d("window")["visible"]


class Startup(Group):
    def test_first_comparison(self):
        self.assert_comparison(2023, ("CA", 0), ("TX", 0), ("California", "Texas"))
        self.assertEqual(self.d("combo", YEAR), {"sel": 1, "count": 2, "items": ["2022", "2023"]})
        self.assertEqual(self.d("combo", MEASURE)["sel"], 0)
        for state in (STATE_A, STATE_B):
            self.assertEqual(self.d("combo", state)["items"], STATE_NAMES)
        self.assertEqual(self.d("combo", STATE_A)["sel"], CALIFORNIA)
        self.assertEqual(self.d("combo", STATE_B)["sel"], TEXAS)
        self.assertEqual(self.d("text", ZIP_A), "")
        self.assertEqual(self.d("text", ZIP_B), "")
        self.assertRegex(self.d("text", CLOCK), r"\S.*   \S")

    def test_window(self):
        window = self.d("window")
        self.assertEqual(window["text"], "Fernwhistle")
        self.assertEqual(window["client"], [786, 544])
        # Shown, no sizing border and no maximise box, with the
        # WS_CLIPSIBLINGS that the system adds to every top-level window.
        self.assertEqual(window["style"], 0x12CA0000 | 0x04000000)
        self.assertEqual(window["exstyle"] & ~0x100, 0)  # the system's WS_EX_WINDOWEDGE aside

    def test_controls_in_creation_order(self):
        children = self.d("children")
        self.assertEqual([c["id"] for c in children], [c[0] for c in CONTROLS])
        for child, (cid, cls, style, exstyle, x, y, width, height) in zip(children, CONTROLS):
            with self.subTest(id=cid):
                self.assertEqual(child["class"].lower(), cls.lower())
                seen = child["style"] & ~0x08000000  # WS_DISABLED follows the comparison
                if cls == "ComboBox":
                    # The drop-down list takes the scroll bar off its combo box.
                    seen |= style & 0x00200000
                self.assertEqual(seen, style)
                self.assertEqual(child["exstyle"] & 0x200, exstyle)
                self.assertEqual(child["rect"][:3], [x, y, width])
                if height is not None:
                    self.assertEqual(child["rect"][3], height)
                if cid in EN:
                    self.assertEqual(child["text"], EN[cid])

    def test_measure_lists_of_both_years(self):
        for year, index in ((2022, 0), (2023, 1)):
            with self.subTest(year=year):
                self.d("select", YEAR, index)
                combo = self.d("combo", MEASURE)
                items = [code + "   " + description for code, description in e2e.catalogue(year)]
                self.assertEqual(combo["items"], [EN["item0"]] + items)
                self.assertEqual(combo["count"], len(items) + 1)
                self.assertEqual(combo["items"][1], "N1   Number of returns")
        self.assertEqual(len(e2e.catalogue(2022)) + 1, 162)
        self.assertEqual(len(e2e.catalogue(2023)) + 1, 164)
        self.reset()

    def test_tab_order(self):
        self.reset()
        self.focus_zip(ZIP_A)
        walk = [STATE_B, ZIP_B, YEAR, MEASURE, LIST, COPY, HIDE, EXIT, STATE_A, ZIP_A]
        for expected in walk:
            self.box.keys("Tab")
            self.assertTrue(settle(lambda: self.focus() == expected), "Tab gave %s, not %s" % (self.focus(), expected))
        self.box.keys("shift+Tab")
        self.assertTrue(settle(lambda: self.focus() == STATE_A))
        # A disabled Copy button is skipped.
        self.focus_zip(ZIP_A)
        self.box.type_text("1")
        self.assertTrue(settle(lambda: not self.d("control", COPY)["enabled"]))
        for expected in [STATE_B, ZIP_B, YEAR, MEASURE, LIST, HIDE]:
            self.box.keys("Tab")
            self.assertTrue(settle(lambda: self.focus() == expected), "Tab gave %s, not %s" % (self.focus(), expected))
        self.reset()

    def test_focus_on_copy_outlives_a_refresh(self):
        """Disabling Copy while it holds the focus would leave the focus on no
        window, where Tab and Space do nothing."""
        # (what runs the refresh while Copy has the focus, where the focus is
        # then, whether Copy ends enabled)
        cases = [("settings change", lambda: self.d("broadcast", "WM_SETTINGCHANGE", 0, 0), COPY, True),
                 ("invalid ZIP", lambda: self.d("settext", ZIP_A, "1"), HIDE, False)]
        for name, refresh, focus_after, copy_enabled in cases:
            with self.subTest(refresh=name):
                self.reset()
                self.focus_zip(ZIP_B)
                self.box.keys("Tab", "Tab", "Tab", "Tab")
                self.assertTrue(settle(lambda: self.focus() == COPY), "Tab gave %s, not Copy" % self.focus())
                self.box.keys("space")
                self.assertEqual(self.wait_text(STATUS, EN["copied"]), EN["copied"])
                refresh()
                self.assertEqual(self.d("control", COPY)["enabled"], copy_enabled)
                self.assertTrue(settle(lambda: self.focus() == focus_after), "the focus is on %s" % self.focus())
                if focus_after == COPY:
                    self.box.keys("Tab")
                    self.assertTrue(settle(lambda: self.focus() == HIDE), "Tab gave %s" % self.focus())
                self.box.keys("space")
                self.assertTrue(settle(lambda: not self.visible()), "Space on Hide to tray hides the window")
                self.d("send", 0, "WM_TRAYNOTIFY", 1, "WM_LBUTTONUP")
                self.assertTrue(settle(self.visible))
        self.reset()

    def test_zz_exit_button_ends_with_0(self):
        self.click_control(EXIT, dy=16)
        self.assertEqual(self.box.wait_exit(), 0)
        self.assertFalse(self.d("exists"))


class Comparison(Group):
    def test_typing_a_zip_digit_by_digit(self):
        self.reset()
        zip_text = texas_zip(2023)
        self.focus_zip(ZIP_B)
        for count in range(1, 6):
            self.box.type_text(zip_text[count - 1])
            self.assertEqual(self.wait_text(ZIP_B, zip_text[:count]), zip_text[:count])
            if count < 5:
                self.assert_invalid(("California", "B"))
        self.assert_comparison(2023, ("CA", 0), ("TX", int(zip_text)), ("California", "TX " + zip_text))
        self.box.keys("BackSpace")
        self.assertEqual(self.wait_text(ZIP_B, zip_text[:4]), zip_text[:4])
        self.assert_invalid(("California", "B"))
        self.reset()

    def test_zip_places(self):
        # (year index, state index of place B, ZIP text, label) against
        # California; no label: the place is invalid.
        cases = [
            (1, TEXAS, "00000", None),
            (1, TEXAS, "99999", None),
            (1, TEXAS, "9021", None),
            (1, TEXAS, "9021a", None),
            (1, TEXAS, " 9021", None),
            (1, TEXAS, "\uff19\uff10\uff12\uff11\uff10", None),  # full-width digits
            (1, TEXAS, "90210", "TX 90210"),  # a ZIP of another state
            (1, WISCONSIN, "53706", "WI 53706"),  # places that lack bands
            (0, WISCONSIN, "53706", "WI 53706"),
            (1, MASSACHUSETTS, "01003", "MA 01003"),
        ]
        for year_index, state, zip_text, label in cases:
            with self.subTest(year=2022 + year_index, zip=zip_text):
                self.reset()
                self.d("select", YEAR, year_index)
                self.d("select", STATE_B, state)
                self.d("settext", ZIP_B, zip_text)
                if label is None:
                    self.assert_invalid(("California", "B"))
                    continue
                abbreviation = label.split()[0]
                rows = self.assert_comparison(2022 + year_index, ("CA", 0), (abbreviation, int(zip_text)),
                                              ("California", label))
                missing = [r for r in rows if r[2] == e2e.DASH]
                self.assertTrue(missing, "the place should lack a band in the table")
                self.assertTrue(all(r[3] == e2e.DASH for r in missing))
                if len(missing) == 6:
                    self.assertEqual(self.d("text", STATUS), EN["no rows"] % "B")
                    self.assertFalse(self.d("control", COPY)["enabled"])
        self.reset()

    def test_no_rows_names_the_missing_places(self):
        for zip_a, zip_b, missing in (("90210", "", "A"), ("", "90210", "B"), ("90210", "90210", "A + B")):
            with self.subTest(missing=missing):
                self.reset()
                self.d("select", STATE_A, TEXAS)
                self.d("select", STATE_B, TEXAS)
                self.d("settext", ZIP_A, zip_a)
                self.d("settext", ZIP_B, zip_b)
                self.assertEqual(self.d("text", STATUS), EN["no rows"] % missing)
                self.assertEqual(len(self.list_view()["rows"]), 6)
                self.assertFalse(self.d("control", COPY)["enabled"])
        self.reset()

    def test_year_change_keeps_the_measure_by_code(self):
        self.reset()
        codes = {year: e2e.catalogue_codes(year) for year in (2022, 2023)}
        only_2022 = "N07260"
        self.assertIn(only_2022, codes[2022])
        self.assertNotIn(only_2022, codes[2023])
        # (year index to start on, code to select or None, year index to go to)
        cases = [(1, "A00200", 0), (0, "A00200", 1), (0, only_2022, 1), (0, None, 1), (1, None, 0)]
        for start, code, target in cases:
            with self.subTest(code=code, target=target):
                self.d("select", YEAR, start)
                start_year = 2022 + start
                self.d("select", MEASURE, codes[start_year].index(code) + 1 if code else 0)
                self.d("select", YEAR, target)
                year = 2022 + target
                kept = code if code in codes[year] else None
                combo = self.d("combo", MEASURE)
                self.assertEqual(combo["sel"], codes[year].index(kept) + 1 if kept else 0)
                self.assertEqual(combo["count"], len(codes[year]) + 1)
                self.assert_comparison(year, ("CA", 0), ("TX", 0), ("California", "Texas"), kept)
        self.reset()

    def test_count_measure_and_negative_differences(self):
        self.reset()
        codes = e2e.catalogue_codes(2023)
        for code in ("N1", "A00200", "A00900"):
            with self.subTest(code=code):
                self.d("select", MEASURE, codes.index(code) + 1)
                self.assert_comparison(2023, ("CA", 0), ("TX", 0), ("California", "Texas"), code)
                # Texas against California turns every difference round.
                self.d("select", STATE_A, TEXAS)
                self.d("select", STATE_B, CALIFORNIA)
                self.assert_comparison(2023, ("TX", 0), ("CA", 0), ("Texas", "California"), code)
                self.d("select", STATE_A, CALIFORNIA)
                self.d("select", STATE_B, TEXAS)
        self.reset()

    def test_copy_puts_the_nine_lines_on_the_clipboard(self):
        self.reset()
        rows, _ = e2e.expected_rows(2023, ("CA", 0), ("TX", 0))
        expected = comparison_text(2023, "California", "Texas", EN["derived title"], rows)
        self.assertEqual(len(expected.split("\r\n")), 10)
        for attempt in range(2):
            self.d("clip-set", "before %d" % attempt)
            self.click_control(COPY, dy=16)
            self.assertEqual(self.wait_text(STATUS, EN["copied"]), EN["copied"])
            clip = self.d("clip")
            self.assertEqual(clip["text"], expected)
            self.assertEqual(clip["block"], expected + "\0")
            # The X side sees the same text with LF line ends.
            from_x = expected.replace("\r\n", "\n")
            self.assertTrue(settle(lambda: self.box.x_clipboard() == from_x), repr(self.box.x_clipboard()))
        # Beside it, a table for spreadsheets: the same fields, and every
        # number the tables' own reader gives.
        self.assertTrue(settle(lambda: "text/html" in (self.box.x_clipboard("TARGETS") or "").split()),
                        self.box.x_clipboard("TARGETS"))
        values, _ = e2e.expected_values(2023, ("CA", 0), ("TX", 0))
        cells = html_cells(self.box.x_clipboard("text/html"))
        self.assertEqual([[text for text, _ in row] for row in cells],
                         [line.split("\t") for line in expected.split("\r\n")[:-1]])
        for row, band_values in zip(cells[3:], values):
            for (text, number), value in zip(row[1:], band_values):
                self.assertEqual(number, value, text)
        codes = e2e.catalogue_codes(2022)
        self.d("select", YEAR, 0)
        self.d("select", MEASURE, codes.index("A00200") + 1)
        zip_text = texas_zip(2022)
        self.d("settext", ZIP_B, zip_text)
        rows, _ = e2e.expected_rows(2022, ("CA", 0), ("TX", int(zip_text)), "A00200")
        self.d("click", COPY)
        self.assertEqual(self.d("clip")["text"],
                         comparison_text(2022, "California", "TX " + zip_text,
                                         "Salaries and wages amount  [A00200]", rows))
        self.reset()

    def test_copy_while_another_program_holds_the_clipboard(self):
        self.reset()
        self.d("clip-set", "kept\r\n")
        self.assertTrue(self.d("clip-open"))
        try:
            self.d("click", COPY)
            self.assertEqual(self.d("text", STATUS), EN["copy failed"])
        finally:
            self.d("clip-close")
        self.assertEqual(self.d("clip")["text"], "kept\r\n")
        self.d("click", COPY)
        self.assertEqual(self.d("text", STATUS), EN["copied"])

    def test_copy_disabled_while_a_place_is_invalid(self):
        self.reset()
        self.d("clip-set", "untouched")
        self.d("settext", ZIP_A, "123")
        self.assertFalse(self.d("control", COPY)["enabled"])
        self.d("send", COPY, "BM_CLICK", 0, 0)
        self.assertEqual(self.d("clip")["text"], "untouched")
        self.assertEqual(self.d("text", STATUS), EN["invalid"])
        self.d("settext", ZIP_A, "")
        self.assertTrue(self.d("control", COPY)["enabled"])


class ZipFilter(Group):
    # (field text before, keys that select or move first, what is typed or
    # pasted, resulting text). A paste is written as ("paste", text).
    CASES = [
        ("12345", [], "6", "12345"),
        ("12345", ["shift+Left", "shift+Left", "shift+Left"], "6", "126"),
        ("123", [], ("paste", "45"), "12345"),
        ("123", [], ("paste", "456"), "123"),
        ("12345", ["Home", "shift+End"], ("paste", "98765"), "98765"),
        ("", [], ("paste", "90210\r\n"), ""),
        ("", [], "a", "a"),
        ("", [], ("paste", "ab"), "ab"),
        ("12", ["Home"], "BackSpace", "12"),
        ("12", ["Home", "Right"], "BackSpace", "2"),
        ("12", ["Home", "shift+Right"], "BackSpace", "2"),
        ("12", [], "Return", "12"),
        ("12", [], "Escape", "12"),
    ]

    def run_case(self, zip_id, before, moves, action):
        self.d("settext", zip_id, before)
        self.focus_zip(zip_id)
        self.box.keys("End")
        if moves:
            self.box.keys(*moves)
        if isinstance(action, tuple):
            self.assertTrue(self.d("clip-set", action[1]))
            self.box.keys("ctrl+v")
        elif action in ("BackSpace", "Return", "Escape"):
            self.box.keys(action)
        else:
            self.box.type_text(action)
        return self.after_input(zip_id)

    def after_input(self, zip_id):
        """The field's text once all keys sent so far were handled. Real
        input is handled in order, so when a last selection key has visibly
        landed, everything before it has too; a refused key shows nothing."""
        self.box.keys("End", "shift+Left")

        def landed():
            text = self.d("text", zip_id)
            return text if text and self.d("sel", zip_id) == [len(text) - 1, len(text)] else None

        text = settle(landed, timeout=5)
        if text is None:
            time.sleep(0.5)  # an empty field shows no selection to wait for
            text = self.d("text", zip_id)
        return text

    def test_cases_typed_and_pasted(self):
        for zip_id in (ZIP_A, ZIP_B):
            for before, moves, action, after in self.CASES:
                with self.subTest(field=zip_id, before=before, moves=moves, action=action):
                    self.assertEqual(self.run_case(zip_id, before, moves, action), after)
                    self.assertTrue(self.visible(), "Enter or Escape must not close the window")
            self.d("settext", zip_id, "")

    def test_letters_are_taken_and_reported_invalid(self):
        self.reset()
        self.assertEqual(self.run_case(ZIP_B, "", [], "7a"), "7a")
        self.assert_invalid(("California", "B"))
        self.reset()


class Tray(Group):
    def test_a_close_request_hides_and_the_icon_restores(self):
        self.reset()
        self.assertTrue(self.d("tray-icon"))
        closes = [("WM_CLOSE", lambda: self.d("send", 0, "WM_CLOSE", 0, 0)),
                  ("Hide to tray", lambda: self.d("click", HIDE)),
                  ("SC_CLOSE", lambda: self.d("send", 0, "WM_SYSCOMMAND", "SC_CLOSE", 0)),
                  ("Alt+F4", self.real_alt_f4),
                  ("close box", self.real_click_on_close_box)]
        for name, close in closes:
            with self.subTest(close=name):
                close()
                self.assertTrue(settle(lambda: not self.visible()))
                self.assertTrue(e2e.alive(self.box.app))
                for ignored in ("WM_MOUSEMOVE", "WM_LBUTTONDBLCLK"):
                    self.d("send", 0, "WM_TRAYNOTIFY", 1, ignored)
                    self.assertFalse(self.visible())
                self.d("send", 0, "WM_TRAYNOTIFY", 1, "WM_LBUTTONUP")
                self.assertTrue(settle(self.visible))

    def real_alt_f4(self):
        self.focus_zip(ZIP_A)
        self.box.keys("alt+F4")

    def real_click_on_close_box(self):
        # Wine draws the caption's buttons at the right end of the title bar.
        left, top, width, _ = self.d("window")["outer"]
        self.box.click_screen(left + width - 10, top + 10)

    def test_clock_keeps_running_while_hidden(self):
        self.d("send", 0, "WM_CLOSE", 0, 0)
        for message, wparam in (("WM_TIMER", 1), ("WM_TIMER", 7), ("WM_TIMECHANGE", 0)):
            with self.subTest(message=message, id=wparam):
                self.d("settext", CLOCK, "stale")
                self.d("send", 0, message, wparam, 0)
                self.assertRegex(self.d("text", CLOCK), r"\S.*   \S")
        self.d("send", 0, "WM_TRAYNOTIFY", 1, "WM_LBUTTONUP")
        self.assertTrue(settle(self.visible))

    def test_minimising_is_not_hiding(self):
        self.d("send", 0, "WM_SYSCOMMAND", "SC_MINIMIZE", 0)
        self.assertTrue(settle(lambda: self.d("window")["iconic"]))
        self.assertTrue(self.visible())
        self.d("send", 0, "WM_TRAYNOTIFY", 1, "WM_LBUTTONUP")
        self.assertTrue(settle(lambda: not self.d("window")["iconic"]))

    def test_icon_tip(self):
        self.assertEqual(self.d("tray-tips"), [EN["tip"]])

    def test_menu_open_and_copy(self):
        self.reset()
        for opening in ("WM_RBUTTONUP", "WM_CONTEXTMENU"):
            with self.subTest(opening=opening):
                self.assertEqual(self.menu_items(opening), self.expected_menu(copy_grayed=False))
                self.d("menu-dismiss")
                self.assertTrue(settle(lambda: self.d("menu-gone")))
                self.assertTrue(e2e.alive(self.box.app))

        self.d("send", 0, "WM_CLOSE", 0, 0)
        self.menu()
        self.choose(0)
        self.assertTrue(settle(self.visible))

        rows, _ = e2e.expected_rows(2023, ("CA", 0), ("TX", 0))
        expected = comparison_text(2023, "California", "Texas", EN["derived title"], rows)
        self.d("clip-set", "before")
        self.d("send", 0, "WM_CLOSE", 0, 0)
        self.menu()
        self.choose(1)
        self.assertTrue(settle(self.visible))
        self.assertEqual(self.wait_text(STATUS, EN["copied"]), EN["copied"])
        self.assertEqual(self.d("clip")["text"], expected)

    def test_menu_copy_grayed_without_a_comparison(self):
        self.reset()
        self.d("settext", ZIP_B, "123")
        self.assertEqual(self.menu_items(), self.expected_menu(copy_grayed=True))
        self.d("clip-set", "untouched")
        self.choose(1)
        time.sleep(0.3)
        self.d("menu-dismiss")
        settle(lambda: self.d("menu-gone"))
        self.assertEqual(self.d("clip")["text"], "untouched")
        self.d("settext", ZIP_B, "")
        self.assertEqual(self.menu_items(), self.expected_menu(copy_grayed=False))
        self.d("menu-dismiss")
        settle(lambda: self.d("menu-gone"))

    def test_taskbar_created_adds_the_icon_again(self):
        for hidden in (True, False):
            with self.subTest(hidden=hidden):
                if hidden:
                    self.d("send", 0, "WM_CLOSE", 0, 0)
                self.assertTrue(self.d("tray-remove"))
                self.assertFalse(self.d("tray-icon"))
                self.d("send", 0, "TaskbarCreated", 0, 0)
                self.assertTrue(self.d("tray-icon"))
                self.assertEqual(self.visible(), not hidden, "the window keeps its state")
                self.d("send", 0, "WM_TRAYNOTIFY", 1, "WM_LBUTTONUP")
                self.assertTrue(settle(self.visible))

    def test_second_start_restores_the_first(self):
        status = self.d("text", STATUS)
        self.d("send", 0, "WM_CLOSE", 0, 0)
        self.assertTrue(settle(lambda: not self.visible()))
        second = self.box.start_app()
        self.assertEqual(second.wait(timeout=30), 0)
        self.assertTrue(settle(self.visible))
        self.assertTrue(e2e.alive(self.box.app))
        self.assertEqual(self.d("text", STATUS), status, "nothing is passed to the running copy")

    def tray_icon_position(self):
        """The centre of the one icon in the notification area at the right
        end of the virtual desktop's taskbar, found on a screenshot."""
        image = self.box.pixels(self.box.screenshot(os.path.join(self.box.dir, "taskbar.png")))
        height, width = len(image), len(image[0])
        area = [(x, y) for y in range(height - 18, height) for x in range(width - 100, width)]
        colours = {}
        for x, y in area:
            colours[image[y][x]] = colours.get(image[y][x], 0) + 1
        taskbar = max(colours, key=colours.get)
        icon = [(x, y) for x, y in area if image[y][x] != taskbar]
        self.assertTrue(icon, "no icon in the notification area")
        xs, ys = [p[0] for p in icon], [p[1] for p in icon]
        return (min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2

    def test_real_clicks_on_the_icon(self):
        self.reset()
        x, y = self.tray_icon_position()
        self.d("send", 0, "WM_CLOSE", 0, 0)
        self.box.click_screen(x, y, 1)
        self.assertTrue(settle(self.visible), "a left click restores the window")
        self.d("send", 0, "WM_CLOSE", 0, 0)
        self.box.click_screen(x, y, 3)
        shown = self.d("menu", 5000)
        self.assertEqual(shown["items"][0]["text"], EN["menu"][0])
        left, top, _, _ = shown["rect"]
        self.box.click_screen(left + 30, top + 10, 1)
        self.assertTrue(settle(self.visible), "Open comparison, clicked, restores the window")

    def test_zz_menu_exit_ends_with_0(self):
        self.menu()
        self.choose(2)
        self.assertEqual(self.box.wait_exit(), 0)
        self.assertFalse(self.d("exists"))


class NoTray(Group):
    """A taskbar that refuses every icon, standing in for a system without a
    notification area: close requests then end the application."""

    @classmethod
    def setUpClass(cls):
        cls.box = e2e.Sandbox(cls.__name__)
        cls.d = cls.box.driver = e2e.Driver(cls.box.env)

    def launch_refused(self):
        self.assertTrue(self.d("refuse-icons"))
        self.box.launch()
        self.d("accept-icons")
        self.assertFalse(self.d("tray-icon"))

    def test_close_requests_end_the_application(self):
        for close in (lambda: self.d("post", 0, "WM_CLOSE", 0, 0), lambda: self.d("post-click", HIDE)):
            self.launch_refused()
            close()
            self.assertEqual(self.box.wait_exit(), 0)
            self.assertFalse(self.d("exists"))

    def test_a_later_taskbar_adds_the_icon_after_all(self):
        self.launch_refused()
        self.d("send", 0, "TaskbarCreated", 0, 0)
        self.assertTrue(self.d("tray-icon"))
        self.assertTrue(self.visible())
        self.d("send", 0, "WM_CLOSE", 0, 0)
        self.assertTrue(settle(lambda: not self.visible()))
        self.assertTrue(e2e.alive(self.box.app))
        self.d("post", 0, "WM_COMMAND", EXIT, 0)
        self.assertEqual(self.box.wait_exit(), 0)

    def test_a_failed_re_add_restores_the_window(self):
        self.box.launch()
        self.assertTrue(self.d("tray-icon"))
        self.d("send", 0, "WM_CLOSE", 0, 0)
        self.assertTrue(settle(lambda: not self.visible()))
        self.d("tray-remove")
        self.assertTrue(self.d("refuse-icons"))
        self.d("send", 0, "TaskbarCreated", 0, 0)
        self.d("accept-icons")
        self.assertTrue(settle(self.visible))
        self.d("post", 0, "WM_CLOSE", 0, 0)
        self.assertEqual(self.box.wait_exit(), 0)


def expected_subtitle(texts, year):
    """The header band's subtitle while YEAR is selected."""
    return texts[{"published": "subtitle", "published, unverified": "unverified subtitle",
                  "stand-in": "stand-in subtitle"}[e2e.origin(year)]]


def icon_image(path, size):
    """Rows of (r, g, b, a) of the SIZE-pixel image of an icon file, whose
    images are 32-bit bottom-up DIBs up to 128 pixels."""
    with open(path, "rb") as file:
        data = file.read()
    for entry in range(struct.unpack_from("<H", data, 4)[0]):
        width, _, _, _, _, _, _, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * entry)
        if width == size:
            header_size, _, _, _, bits = struct.unpack_from("<IiiHH", data, offset)
            assert bits == 32, "a 32-bit image"
            pixels = offset + header_size
            rows = []
            for y in range(size):
                row = pixels + (size - 1 - y) * size * 4
                rows.append([(data[row + 4 * x + 2], data[row + 4 * x + 1], data[row + 4 * x], data[row + 4 * x + 3])
                             for x in range(size)])
            return rows
    raise AssertionError("no %d-pixel image in %s" % (size, path))


def check_header_band(test, box, subtitle):
    """The painted band and rules, pixel by pixel, on a screenshot."""
    d = box.driver
    path = box.screenshot(os.path.join(box.dir, "window.png"))
    image = box.pixels(path)
    ox, oy = d("window")["origin"]

    def at(x, y):
        return image[oy + y][ox + x]

    background = (0xF9, 0xF8, 0xEF)
    for row in range(70):
        expected = (18 + row // 8, 64 + row // 4, 67 + row // 4)
        for x in (2, 70, 620, 784):  # beside the icon, the texts and the strokes
            test.assertEqual(at(x, row), expected, "band row %d at x %d" % (row, x))
    for row, rgb in ((0, 0x124043), (4, 0x124144), (64, 0x1A5053), (68, 0x1A5154), (69, 0x1A5154)):
        test.assertEqual(at(10, row), (rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF))
    test.assertEqual(at(10, 70), background)
    rule = (0xD2, 0xDA, 0xCA)
    for y in (221, 478):
        for x in (24, 400, 756):
            test.assertEqual(at(x, y), rule, "rule at %d, %d" % (x, y))
        test.assertEqual(at(23, y), background)
        test.assertEqual(at(757, y), background)
        test.assertEqual(at(400, y - 1), background)
        test.assertEqual(at(400, y + 1), background)

    def near(x, y, colour, reach=1):
        return any(at(x + i, y + j) == colour for i in range(-reach, reach + 1) for j in range(-reach, reach + 1))

    gold = (0xDF, 0xAF, 0x61)
    for k in range(3):
        corner_x, corner_y, start_y = 650 + 18 * k, 24 - 6 * k, 48 - 7 * k
        for x, y in ((corner_x, (corner_y + start_y) // 2), ((corner_x + 758) // 2, corner_y), (757, corner_y),
                     (corner_x, start_y - 1), (corner_x, corner_y)):
            test.assertTrue(near(x, y, gold), "stroke %d at %d, %d" % (k, x, y))
    test.assertFalse(near(760, 24, gold), "strokes end at x 758")

    def extent(colour, left, top, right, bottom):
        xs = [x for y in range(top, bottom) for x in range(left, right) if at(x, y) == colour]
        ys = [y for y in range(top, bottom) for x in range(left, right) if at(x, y) == colour]
        return (min(xs), min(ys), max(xs), max(ys)) if xs else None

    title = extent((0xFF, 0xF3, 0xD5), 66, 0, 786, 70)
    test.assertIsNotNone(title, "title text")
    test.assertGreaterEqual(title[0], 78)
    test.assertGreaterEqual(title[1], 13)
    test.assertLessEqual(title[0], 84)
    test.assertLessEqual(title[1], 30)
    sub = extent((0xC5, 0xE1, 0xD5), 66, 0, 786, 70)
    test.assertIsNotNone(sub, "subtitle text")
    # Its first pixel of full colour lies past the left bearing of the first
    # glyph, the most for the I of "IRS".
    test.assertGreaterEqual(sub[0], 307)
    test.assertLessEqual(sub[0], 314)
    test.assertGreaterEqual(sub[1], 29)
    width = d("text-width", "Segoe UI", -16, 400, subtitle)
    test.assertLessEqual(abs((sub[2] + 1) - (307 + width)), 3, "the subtitle ends where its text does")
    # Labels and list are drawn in the text colour on the window's background.
    text_colour = (0x15, 0x4A, 0x4C)
    for control_id in (20, 24, STATUS, CLOCK, LIST):
        x, y, width, height = d("control", control_id)["rect"]
        inside = [at(x + i, y + j) for j in range(2, height - 2) for i in range(2, width - 2)]
        test.assertIn(text_colour, inside, "text colour in control %d" % control_id)
        test.assertGreater(inside.count(background), len(inside) // 2, "background of control %d" % control_id)
    # The icon is group 1's own 40-pixel image at (24, 16), blended over the
    # band; a stretched image of another size is off by far more than the
    # blend's rounding at its edges.
    icon = icon_image(os.path.join(e2e.config["source"], "resources", "icons", "fernwhistle-app.ico"), 40)
    for y in range(40):
        for x in range(40):
            red, green, blue, alpha = icon[y][x]
            band = (18 + (16 + y) // 8, 64 + (16 + y) // 4, 67 + (16 + y) // 4)
            expected = tuple((c * alpha + b * (255 - alpha) + 127) // 255 for c, b in zip((red, green, blue), band))
            seen = at(24 + x, 16 + y)
            test.assertLessEqual(max(abs(e - s) for e, s in zip(expected, seen)), 1,
                                 "icon pixel %d, %d: %s, not %s" % (x, y, seen, expected))


class Header(Group):
    def test_band_and_rules(self):
        check_header_band(self, self.box, expected_subtitle(EN, e2e.built_in_years()[-1]))

    def test_a_partial_repaint_matches_a_full_one(self):
        # Regions that cut through the title, the subtitle, the strokes and a rule.
        for x, y, width, height in ((100, 20, 300, 30), (640, 0, 146, 40), (0, 60, 786, 180)):
            with self.subTest(region=(x, y, width, height)):
                self.assertTrue(self.d("invalidate", 0, x, y, width, height))
                check_header_band(self, self.box, expected_subtitle(EN, e2e.built_in_years()[-1]))


class ListPaint(Group):
    """What the comparison list shows on screen after a change that takes
    rows away or rewrites their cells. The refresh paints only what changed,
    so rows painted before and gone now must be painted over: the list is
    held against a fresh paint of the same state, never a stored picture."""

    BACKGROUND = (0xF9, 0xF8, 0xEF)

    def shot_of(self, region):
        """The screen's REGION once two screenshots in a row agree."""
        path = os.path.join(self.box.dir, "list.png")
        previous = None
        for _ in range(20):
            current = self.box.pixels(self.box.screenshot(path), region)
            if current == previous:
                return current
            previous = current
            time.sleep(0.1)
        self.fail("the list kept changing on screen")

    def list_on_screen(self):
        """The list's client area below its header as the screen shows it,
        once the list has painted what it had pending; and the rows' bounds."""
        geometry = self.d("list-geometry", LIST)
        x, y, width, height = geometry["client"]
        top = geometry["headerBottom"]
        ox, oy = self.d("window")["origin"]
        self.assertTrue(self.d("invalidate", LIST, 0, 0, 0, 0))  # nothing new: paints what is pending, now
        return self.shot_of((ox + x, oy + top, width, y + height - top)), geometry

    def assert_list_painted(self, why):
        shown, geometry = self.list_on_screen()
        _, _, width, height = geometry["client"]
        top = geometry["headerBottom"]
        rows = geometry["rows"]
        below = shown[(rows[-1][1] + rows[-1][3] if rows else top) - top:]
        self.assertTrue(below, why + ": no list area below the rows to look at")
        stale = sum(1 for line in below for pixel in line if pixel != self.BACKGROUND)
        self.assertEqual(stale, 0, "%s: %d pixels below the last row are not the background" % (why, stale))
        # The whole list painted anew, with nothing of the earlier state left.
        self.assertTrue(self.d("invalidate", LIST, 0, 0, width, height))
        fresh, _ = self.list_on_screen()
        differing = [top + i for i, (a, b) in enumerate(zip(shown, fresh)) if a != b]
        if differing:
            self.fail("%s: %d lines from y %d of the window differ from a fresh paint of the list" % (
                why, len(differing), differing[0]))

    def test_the_list_shows_only_what_is_there_now(self):
        self.reset()
        # The list without the focus, which would have it repainted whole.
        self.focus_zip(ZIP_A)
        # (what changes, the change, the rows it leaves)
        changes = [
            ("an invalid ZIP", lambda: self.d("settext", ZIP_B, "7870"), 0),
            ("no measure selected", lambda: self.d("select", MEASURE, -1), 0),
            ("a place with fewer bands", lambda: (self.d("select", STATE_B, WISCONSIN),
                                                   self.d("settext", ZIP_B, "53706")), 6),
            ("a table without the place", lambda: self.d("settext", ZIP_B, "90210"), 6),
        ]
        for why, change, rows in changes:
            with self.subTest(change=why):
                self.reset()
                self.assertEqual(len(self.list_view()["rows"]), 6)
                self.list_on_screen()  # the six rows painted before they go
                change()
                self.assertEqual(len(self.list_view()["rows"]), rows)
                self.assertNotEqual(self.focus(), LIST)
                self.assert_list_painted(why)
        self.reset()
        self.assert_list_painted("back to the first comparison")

    def header_on_screen(self):
        """The list's header as the screen shows it, once the list has
        painted what it had pending; and its width and height."""
        geometry = self.d("list-geometry", LIST)
        x, y, width, _ = geometry["client"]
        height = geometry["headerBottom"] - y
        ox, oy = self.d("window")["origin"]
        self.assertTrue(self.d("invalidate", LIST, 0, 0, 0, 0))
        return self.shot_of((ox + x, oy + y, width, height)), width, height

    def test_the_header_shows_the_titles_there_now(self):
        # The refresh paints again only the titles that changed.
        # (what changes, the change, the one title it changes)
        changes = [
            ("place B's ZIP", lambda: self.d("settext", ZIP_B, texas_zip(e2e.built_in_years()[-1])), 2),
            ("place A's state", lambda: self.d("select", STATE_A, MASSACHUSETTS), 1),
            ("an invalid ZIP", lambda: self.d("settext", ZIP_B, "7870"), 2),
        ]
        for why, change, column in changes:
            with self.subTest(change=why):
                self.reset()
                self.focus_zip(ZIP_A)
                before = self.list_view()["columns"]
                self.header_on_screen()  # every title painted before one changes
                change()
                after = self.list_view()["columns"]
                self.assertEqual([i for i, (a, b) in enumerate(zip(before, after)) if a != b], [column])
                shown, width, height = self.header_on_screen()
                self.assertTrue(self.d("invalidate", LIST, 0, 0, width, height))
                fresh, _, _ = self.header_on_screen()
                differing = sum(1 for a, b in zip(shown, fresh) if a != b)
                self.assertEqual(differing, 0, "%s: %d lines of the header differ from a fresh paint of it" % (
                    why, differing))
        self.reset()


class Spanish(Group):
    locale_env = {"LANG": "es_ES.UTF-8", "LC_ALL": "es_ES.UTF-8"}
    texts = TEXTS["es"]
    locale = "es-ES"

    def test_environment(self):
        self.assertEqual(self.d("locale")["ui"], "es-ES")

    def test_captions_and_first_comparison(self):
        es = self.texts
        for cid in (20, 21, 22, 23, 24, 25, 109, 110, 111):
            self.assertEqual(self.d("text", cid), es[cid])
        self.assertEqual(self.d("combo", MEASURE)["items"][0], es["item0"])
        self.assertIn("A00200   Salaries and wages amount", self.d("combo", MEASURE)["items"])
        self.assertEqual(self.d("combo", STATE_A)["items"], STATE_NAMES)
        self.assert_comparison(2023, ("CA", 0), ("TX", 0), ("California", "Texas"))

    def test_status_texts(self):
        es = self.texts
        self.reset()
        self.d("settext", ZIP_A, "1")
        self.assertEqual(self.d("text", STATUS), es["invalid"])
        self.d("settext", ZIP_A, "")
        self.d("settext", ZIP_B, "90210")
        self.assertEqual(self.d("text", STATUS), es["no rows"] % "B")
        self.d("settext", ZIP_B, "")
        self.d("click", COPY)
        self.assertEqual(self.d("text", STATUS), es["copied"])
        rows, _ = e2e.expected_rows(2023, ("CA", 0), ("TX", 0), None, self.locale)
        self.assertEqual(self.d("clip")["text"],
                         comparison_text(2023, "California", "Texas", es["derived title"], rows, es))
        self.d("clip-open")
        try:
            self.d("click", COPY)
        finally:
            self.d("clip-close")
        self.assertEqual(self.d("text", STATUS), es["copy failed"])

    def test_tray_menu_and_tip(self):
        self.assertEqual(self.d("tray-tips"), [self.texts["tip"]])
        self.reset()
        self.assertEqual(self.menu_items(), self.expected_menu(copy_grayed=False))
        self.d("menu-dismiss")
        settle(lambda: self.d("menu-gone"))

    def test_header_subtitle(self):
        check_header_band(self, self.box, expected_subtitle(self.texts, e2e.built_in_years()[-1]))


class GermanFormat(Group):
    """English display language with a German regional format. Wine 8 takes
    both the display language and the user's locale from LC_MESSAGES and
    ignores LC_NUMERIC and LC_TIME, so the regional format is the user's
    customisation of the English locale, as Windows keeps it in the registry."""
    locale_env = {"LANG": "en_US.UTF-8", "LC_ALL": "en_US.UTF-8"}
    registry_edits = [(r"HKCU\Control Panel\International", name, data) for name, data in
                      (("sDecimal", ","), ("sThousand", "."), ("sShortDate", "dd.MM.yyyy"), ("sShortTime", "HH:mm"))]
    locale = "de-DE"

    def test_environment(self):
        seen = self.d("locale")
        self.assertEqual((seen["ui"], seen["decimal"], seen["thousand"]), ("en-US", ",", "."))

    def test_german_separators_in_english_texts(self):
        self.reset()
        self.assertEqual(self.d("text", 20), EN[20])
        self.assert_comparison(2023, ("CA", 0), ("TX", 0), ("California", "Texas"))
        self.assertEqual(self.list_view()["rows"][0][0], "1 \u2013 24.999")
        codes = e2e.catalogue_codes(2023)
        self.d("select", MEASURE, codes.index("A00200") + 1)
        self.assert_comparison(2023, ("CA", 0), ("TX", 0), ("California", "Texas"), "A00200")
        self.reset()

    def test_settings_change_runs_the_whole_sequence(self):
        # Wine keeps a process's regional overrides cached, so a format
        # changed while the application runs cannot be shown here; what the
        # sequence redoes is seen on texts that it rewrites.
        self.reset()
        code = "A00200"
        position = e2e.catalogue_codes(2023).index(code) + 1
        self.d("select", MEASURE, position)
        for control_id in (STATUS, CLOCK, 20, 109):
            self.d("settext", control_id, "stale")
        self.d("send", 0, "WM_SETTINGCHANGE", 0, 0)
        self.assertEqual(self.d("combo", MEASURE)["sel"], position)
        self.assert_comparison(2023, ("CA", 0), ("TX", 0), ("California", "Texas"), code)
        self.assertEqual(self.d("text", 20), EN[20])
        self.assertEqual(self.d("text", 109), EN[109])
        self.assertRegex(self.d("text", CLOCK), r"^\d\d\.\d\d\.\d{4}   \d\d:\d\d$")
        self.reset()

    def test_clock_in_the_regional_format(self):
        self.assertRegex(self.d("text", CLOCK), r"^\d\d\.\d\d\.\d{4}   \d\d:\d\d$")


class ThreeYears(Group):
    """Fernwhistle-three-years.exe: the built-in years and a test year after
    them that only its years table, catalogue and table add."""

    def test_year_list_and_the_first_comparison(self):
        test_year = e2e.config["test_year"]
        years = e2e.built_in_years() + [test_year]
        self.assertEqual(self.d("combo", YEAR), {"sel": len(years) - 1, "count": len(years),
                                                 "items": [str(year) for year in years]})
        self.assertEqual(self.d("combo", MEASURE)["count"], len(e2e.catalogue_codes(test_year)) + 1)
        rows = self.assert_comparison(test_year, ("CA", 0), ("TX", 0), ("California", "Texas"))
        self.assertEqual(len(rows), 6)
        self.assertTrue(all(cell != e2e.DASH for row in rows for cell in row))
        self.d("click", COPY)
        self.assertEqual(self.d("clip")["text"],
                         comparison_text(test_year, "California", "Texas", EN["derived title"], rows))

    def test_header_follows_the_selected_years_table(self):
        years = e2e.built_in_years() + [e2e.config["test_year"]]
        for index in (len(years) - 1, 0, len(years) - 1):
            with self.subTest(year=years[index]):
                self.d("select", YEAR, index)
                check_header_band(self, self.box, expected_subtitle(EN, years[index]))
        self.reset()

    def test_year_change_keeps_the_measure_by_code(self):
        test_year, oldest = e2e.config["test_year"], e2e.built_in_years()[0]
        replaced, new = e2e.config["test_year_codes"]
        codes = {year: e2e.catalogue_codes(year) for year in (test_year, oldest)}
        self.assertNotIn(new, codes[oldest])
        self.assertNotIn(replaced, codes[test_year])
        for code, kept in (("A00200", "A00200"), (new, None)):
            with self.subTest(code=code):
                self.reset()
                self.d("select", MEASURE, codes[test_year].index(code) + 1)
                self.assert_comparison(test_year, ("CA", 0), ("TX", 0), ("California", "Texas"), code)
                self.d("select", YEAR, 0)
                self.assertEqual(self.d("combo", MEASURE)["sel"], codes[oldest].index(kept) + 1 if kept else 0)
                self.assert_comparison(oldest, ("CA", 0), ("TX", 0), ("California", "Texas"), kept)
        self.reset()


def tool_comparison(year, place_a, place_b, code, spanish=False):
    """The bytes that soi-table compare --format tsv prints for the same
    selections, places given as (abbreviation, ZIP text)."""
    places = [state + (":" + zip_text if zip_text else "") for state, zip_text in (place_a, place_b)]
    if not e2e.config.get("soi_table"):
        raise AssertionError("the command-line groups need --soi-table")
    command = [e2e.config["soi_table"], "compare", "--format", "tsv", "--tables", e2e.config["tables"],
               "--year", str(year)] + (["--measure", code] if code else []) + (["--spanish"] if spanish else [])
    done = subprocess.run(command + places, capture_output=True)
    if done.returncode != 0:
        raise AssertionError("soi-table compare failed: %r" % done.stderr)
    return done.stdout


class CommandLine(Group):
    """What Copy puts on the clipboard is, byte for byte, what the table
    tool's compare prints for the same selections: the two share one code
    path."""

    spanish = False

    # (year, place A, place B as (state index, abbreviation, ZIP text; "zip"
    # for a Texas ZIP with six bands), code or None for the derived average)
    CASES = [
        (2023, (CALIFORNIA, "CA", ""), (TEXAS, "TX", ""), None),
        (2023, (CALIFORNIA, "CA", ""), (TEXAS, "TX", "zip"), "A00200"),
        (2022, (WISCONSIN, "WI", "53706"), (CALIFORNIA, "CA", ""), "N1"),
        (2023, (MASSACHUSETTS, "MA", "01003"), (TEXAS, "TX", "zip"), None),
        (2023, (TEXAS, "TX", ""), (CALIFORNIA, "CA", ""), "A00900"),
    ]

    def copied(self, year, place_a, place_b, code):
        d = self.d
        self.reset()
        d("select", YEAR, e2e.built_in_years().index(year))
        d("select", MEASURE, e2e.catalogue_codes(year).index(code) + 1 if code else 0)
        for (index, _, zip_text), state_id, zip_id in ((place_a, STATE_A, ZIP_A), (place_b, STATE_B, ZIP_B)):
            d("select", state_id, index)
            d("settext", zip_id, zip_text)
        self.assertTrue(d("control", COPY)["enabled"], d("text", STATUS))
        d("clip-set", "before")
        d("click", COPY)
        self.assertEqual(d("text", STATUS), self.texts["copied"])
        return d("clip")["text"]

    def test_copy_equals_the_tool(self):
        for year, place_a, place_b, code in self.CASES:
            places = [(index, abbreviation, texas_zip(year) if zip_text == "zip" else zip_text)
                      for index, abbreviation, zip_text in (place_a, place_b)]
            with self.subTest(year=year, a=places[0], b=places[1], code=code):
                clipboard = self.copied(year, places[0], places[1], code)
                printed = tool_comparison(year, places[0][1:], places[1][1:], code, self.spanish)
                self.assertEqual(printed, clipboard.encode("utf-8"))
        self.reset()


class CommandLineSpanish(CommandLine):
    """The same with Spanish texts. The tool writes numbers in the neutral
    en-US form, so this user keeps Spanish texts with those separators."""

    locale_env = {"LANG": "es_ES.UTF-8", "LC_ALL": "es_ES.UTF-8"}
    registry_edits = [(r"HKCU\Control Panel\International", name, data) for name, data in
                      (("sDecimal", "."), ("sThousand", ","))]
    texts = TEXTS["es"]
    spanish = True


class Unverified(Group):
    """Fernwhistle-unverified.exe: the built tables, the oldest year taken for
    published and the later ones for unverified. The header and the copy of
    each year say that year's origin."""

    def test_header_and_copy_follow_the_selected_years_origin(self):
        years = e2e.built_in_years()
        self.assertEqual([e2e.origin(year) for year in years],
                         ["published"] + ["published, unverified"] * (len(years) - 1))
        for index in (len(years) - 1, 0, len(years) - 1):
            year = years[index]
            with self.subTest(year=year):
                self.d("select", YEAR, index)
                check_header_band(self, self.box, expected_subtitle(self.texts, year))
                rows, _ = e2e.expected_rows(year, ("CA", 0), ("TX", 0), None, self.locale)
                self.d("click", COPY)
                self.assertEqual(self.d("clip")["text"], comparison_text(
                    year, "California", "Texas", self.texts["derived title"], rows, self.texts))
        self.reset()


class UnverifiedSpanish(Unverified):
    locale_env = Spanish.locale_env
    texts = TEXTS["es"]
    locale = "es-ES"


GROUPS = {cls.__name__: cls for cls in (Startup, Comparison, ZipFilter, Tray, NoTray, Header, ListPaint, Spanish,
                                        GermanFormat, ThreeYears, Unverified, UnverifiedSpanish, CommandLine,
                                        CommandLineSpanish)}


def main(groups=GROUPS):
    parser = argparse.ArgumentParser()
    for name in ("exe", "driver", "tables", "work", "locales", "source", "soi-table"):
        parser.add_argument("--" + name, required=name not in ("source", "soi-table"))
    parser.add_argument("--display")
    # The three-years build's test year: its number, its table and the code
    # its catalogue has in place of one of the latest built-in year's.
    parser.add_argument("--test-year", type=int)
    parser.add_argument("--test-year-table")
    parser.add_argument("--test-year-codes", nargs=2, metavar=("REPLACED", "NEW"))
    # A test build's own origin of a year, as YEAR=ORIGIN, once for each.
    parser.add_argument("--origin", action="append", default=[])
    parser.add_argument("group", choices=sorted(groups))
    args = parser.parse_args()
    e2e.config.update(exe=args.exe, driver=args.driver, tables=args.tables, soi_table=args.soi_table,
                      work=os.path.abspath(args.work), locales=args.locales, display=args.display,
                      test_year=args.test_year, test_year_table=args.test_year_table,
                      test_year_codes=args.test_year_codes,
                      origins={int(year): word for year, word in (given.split("=", 1) for given in args.origin)},
                      source=args.source or os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
    for path in (args.exe, args.driver) + ((args.soi_table,) if args.soi_table else ()):
        if not os.path.exists(path):
            print("missing: " + path, file=sys.stderr)
            return 1
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(groups[args.group])
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
