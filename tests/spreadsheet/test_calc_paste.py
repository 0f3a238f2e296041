"""The comparison's HTML table as a spreadsheet user meets it: the real
tool's `compare --format html` read by LibreOffice Calc's own HTML import,
and Calc's SUM over each value and difference column held against the sum
of the values that the tables' own reader (tests/support) gives. Labels,
"200,000+" among them, must stay text.

    python3 test_calc_paste.py --tool SOI_TABLE --work DIR
"""

import argparse
import os
import shutil
import subprocess
import sys
import time
import unittest

# Calc's bridge is a module of the system's Python; another interpreter
# hands the run to that one.
try:
    import uno
except ImportError:
    if sys.executable != "/usr/bin/python3" and os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
import soi_table_format as fmt  # noqa: E402

config = {}
YEAR = 2023
BANDS = range(1, 7)
PIPE = "fernwhistle-calc-%d" % os.getpid()

# California and Texas with losses in some bands, and a California ZIP with
# three bands only, whose other cells are dashes; band 2 of Texas has no
# wage returns, so its average is a dash too. Amounts in thousands.
BUSINESS = {"CA": [-307, 1084, 1449, -564, 9477, 12364], "TX": [-833, 5447, -3985, 15757, 72170, 137318]}
FIXTURE = {}
for band in BANDS:
    for state, wages, returns, count in (("CA", 40538163, 2896460, 1500), ("TX", 35657498, 2654321, 1200)):
        FIXTURE[(state, 0, band)] = {"A00900": BUSINESS[state][band - 1], "A00200": wages // band,
                                     "N00200": 0 if (state, band) == ("TX", 2) else returns // band,
                                     "N1": count * (7 - band) if state == "CA" else count * band}
for band in (1, 2, 3):
    FIXTURE[("CA", 90210, band)] = {"A00900": -5 * band, "A00200": 100 * band, "N00200": 10, "N1": 20}


def fixture_tables():
    folder = os.path.join(config["work"], "tables")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    codes = fmt.codes(YEAR)
    rows = []
    for (state, zip_number, band), values in FIXTURE.items():
        stored = [0] * len(codes)
        for code, value in values.items():
            stored[codes.index(code)] = value
        rows.append((fmt.record_key(state, zip_number, band), stored))
    path = os.path.join(folder, "soi%d.bin" % YEAR)
    with open(path, "wb") as table:
        for key, stored in sorted(rows):
            table.write(fmt.record_bytes(key, stored))
    return folder, fmt.Table(path, YEAR)


def expected_columns(table, places, code):
    """The three columns A, B and B - A of values or None, band by band."""
    columns = [[], [], []]
    for band in BANDS:
        a, b = (fmt.measure_value(table.record(state, zip_number, band), code) for state, zip_number in places)
        for column, value in zip(columns, (a, b, b - a if a is not None and b is not None else None)):
            column.append(value)
    return columns


def prop(name, value):
    from com.sun.star.beans import PropertyValue
    p = PropertyValue()
    p.Name, p.Value = name, value
    return p


class Calc(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tables, cls.table = fixture_tables()
        profile = os.path.join(config["work"], "profile")
        shutil.rmtree(profile, ignore_errors=True)
        cls.office = subprocess.Popen(
            ["soffice", "--headless", "--invisible", "--norestore", "--nologo", "--nodefault",
             "-env:UserInstallation=file://" + profile, "--accept=pipe,name=%s;urp;" % PIPE],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        deadline = time.monotonic() + 120
        while True:
            try:
                remote = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % PIPE)
                break
            except Exception:
                if time.monotonic() > deadline or cls.office.poll() is not None:
                    cls.office.kill()
                    raise
                time.sleep(0.2)
        cls.desktop = remote.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", remote)

    @classmethod
    def tearDownClass(cls):
        try:
            cls.desktop.terminate()
        except Exception:
            pass   # the bridge goes down with the office
        try:
            cls.office.wait(timeout=30)
        except subprocess.TimeoutExpired:
            cls.office.kill()
            cls.office.wait()

    def imported(self, arguments, name):
        """The sheet that Calc's HTML import makes of the tool's table."""
        done = subprocess.run([config["tool"], "compare", "--format", "html", "--tables", self.tables, *arguments],
                              capture_output=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        text = subprocess.run([config["tool"], "compare", "--format", "tsv", "--tables", self.tables, *arguments],
                              capture_output=True, timeout=60, check=True).stdout.decode()
        path = os.path.join(config["work"], name + ".html")
        with open(path, "wb") as f:
            f.write(done.stdout)
        document = self.desktop.loadComponentFromURL(
            uno.systemPathToFileUrl(path), "_blank", 0, (prop("Hidden", True), prop("FilterName", "HTML (StarCalc)")))
        self.addCleanup(document.close, True)
        return document.Sheets.getByIndex(0), [line.split("\t") for line in text.split("\r\n")[:-1]]

    def test_each_column_adds_up_and_labels_stay_text(self):
        cases = [
            ("losses", ["--measure", "A00900", "CA", "TX"], (("CA", 0), ("TX", 0)), "A00900"),
            ("dashes", ["--measure", "A00900", "CA:90210", "TX"], (("CA", 90210), ("TX", 0)), "A00900"),
            ("average", ["CA", "TX"], (("CA", 0), ("TX", 0)), None),
            ("counts", ["--measure", "N1", "CA", "TX"], (("CA", 0), ("TX", 0)), "N1"),
        ]
        for name, arguments, places, code in cases:
            with self.subTest(name):
                sheet, lines = self.imported(arguments, name)
                columns = expected_columns(self.table, places, code)
                self.assertTrue(any(value is not None and value < 0 for column in columns for value in column))
                for line, fields in enumerate(lines):
                    for column, field in enumerate(fields):
                        cell = sheet.getCellByPosition(column, line)
                        value = columns[column - 1][line - 3] if line >= 3 and column > 0 else None
                        if value is None:
                            self.assertEqual((cell.Type.value, cell.String), ("TEXT", field), (line, column))
                        else:
                            self.assertEqual((cell.Type.value, cell.Value), ("VALUE", value), (line, column))
                self.assertEqual(sheet.getCellByPosition(0, 8).String, "200,000+")
                for column, letter in ((1, "B"), (2, "C"), (3, "D")):
                    total = sheet.getCellByPosition(column, 10)
                    total.Formula = "=SUM(%s4:%s9)" % (letter, letter)
                    expected = sum(value for value in columns[column - 1] if value is not None)
                    self.assertAlmostEqual(total.Value, expected, delta=abs(expected) * 1e-12, msg=letter)
                    if code is not None:
                        self.assertEqual(total.Value, expected, letter)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    config.update(tool=args.tool, work=args.work)
    os.makedirs(config["work"], exist_ok=True)
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(Calc)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
