"""The README's commands for the table tool and the long fuzz run, and
bench/README.md's for the benchmarks, run the way they are shown: from the
project folder, with none of the project's variables set, as on a fresh
clone. Each group runs one
command, shortened where the README's takes minutes, and checks the shape
of what it prints; the command-line examples, which show their output,
must print it. A command that the README no longer shows fails its
group, so that the command and its test change together. CTest runs each
group as a test of its own:

    python3 test_readme_commands.py --source DIR GROUP
"""

import argparse
import glob
import os
import re
import shlex
import subprocess
import sys
import unittest

config = {}

# What the table tool adds on standard error to a result of stand-in tables.
STAND_IN_LINE = "soi-table: synthetic stand-in tables, not IRS figures"

# A figure or a ratio starts with its number; "nan" and "inf" do not.
NUMBER = re.compile(r"^[-\u2212]?[0-9]")


def readme_command(text, readme_path="README.md"):
    """TEXT split into words, once the README (README_PATH in the project
    folder) is seen to show it."""
    with open(os.path.join(config["source"], readme_path), encoding="utf-8") as readme:
        if text not in readme.read():
            raise AssertionError(f"{readme_path} no longer shows `{text}`: change this test with it")
    return shlex.split(text)


def run(words, timeout):
    env = {name: value for name, value in os.environ.items() if not name.startswith("FW_")}
    return subprocess.run(words, cwd=config["source"], env=env, capture_output=True, text=True, timeout=timeout)


def stand_in_tables():
    """Whether the build's tables are the synthetic stand-ins that the
    README's figures come from."""
    with open(os.path.join(config["source"], "build", "tables", "table-source.txt")) as source:
        return source.readline().strip() == "synthetic"


def printed_table(output):
    """The sections of the benchmark table as (title, rows), each row its
    cells, cut where the table's rules of dashes mark the columns."""
    lines = output.splitlines()
    rule = next(line for line in lines if re.fullmatch(r"-+(  -+)+", line))
    columns = [match.span() for match in re.finditer(r"-+", rule)]
    blocks = [[]]
    for line in lines:
        if line == rule:
            blocks.append([])
        else:
            blocks[-1].append(line)
    # The heading, the column titles, a block per section, the notes.
    if len(blocks) < 4:
        raise AssertionError("no sections in:\n" + output)
    return [(block[0], [[line[start:end].strip() for start, end in columns] for line in block[1:]])
            for block in blocks[2:-1]]


class Benchmarks(unittest.TestCase):
    def test_every_row_is_measured_or_a_stated_skip(self):
        # The method and the figures live beside the benchmarks.
        words = readme_command("bench/run.sh", "bench/README.md") + ["--quick"]
        done = run(words, timeout=540)
        print(done.stdout + done.stderr)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertNotIn("Traceback", done.stderr)
        sections = printed_table(done.stdout)
        for title, rows in sections:
            with self.subTest(title):
                self.assertTrue(rows, "a section without rows")
                for measure, figure, against, against_figure, ratio in rows:
                    if figure == "skipped":
                        self.assertTrue(against, f"{measure}: skipped without a reason")
                        continue
                    self.assertRegex(figure, NUMBER, measure)
                    if against:
                        self.assertRegex(against_figure, NUMBER, measure)
                        self.assertRegex(ratio, NUMBER, measure)
        warnings = [line for line in done.stdout.splitlines() if line.startswith("Warning")]
        self.assertEqual(warnings, [])


class TableCheck(unittest.TestCase):
    def test_prints_the_figures_of_the_table(self):
        words = readme_command("build/native/soi-table check --year 2023 build/tables/soi2023.bin")
        done = run(words, timeout=120)
        self.assertEqual((done.returncode, done.stderr), (0, ""))
        figures = {}
        for line in done.stdout.splitlines():
            self.assertRegex(line, r"^[a-z][a-z -]*: \S")
            name, _, value = line.partition(": ")
            figures.setdefault(name, value)
        size = os.path.getsize(os.path.join(config["source"], words[-1]))
        self.assertEqual(int(figures["records"]) * int(figures["record size"]), size)
        self.assertEqual(int(figures["file size"]), size)


class TableShow(unittest.TestCase):
    def test_prints_one_stored_value(self):
        words = readme_command("build/native/soi-table show --year 2023 build/tables/soi2023.bin CA 90210 6 A00200")
        done = run(words, timeout=60)
        self.assertEqual((done.returncode, done.stderr), (0, ""))
        self.assertRegex(done.stdout, r"\A-?[0-9]+\n\Z")


class FuzzLong(unittest.TestCase):
    SECONDS = "5"

    def test_prints_a_row_per_target_without_findings(self):
        words = readme_command("tools/fuzz-long.sh 600")
        done = run(words[:1] + [self.SECONDS], timeout=300)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        lines = done.stdout.splitlines()
        self.assertEqual(lines[0].split(), ["target", "executions", "corpus", "findings"])
        targets = sorted(os.path.basename(path)[:-len("_fuzz.cpp")]
                         for path in glob.glob(os.path.join(config["source"], "fuzz", "targets", "*_fuzz.cpp")))
        rows = [line.split() for line in lines[1:]]
        self.assertEqual(sorted(row[0] for row in rows), targets)
        for row in rows:
            self.assertRegex(" ".join(row[1:]), r"^[0-9]+ [0-9]+ 0$", row[0])
        # A slow target may not report within a few seconds; together they must.
        self.assertGreater(sum(int(row[1]) for row in rows), 0)


class CommandLine(unittest.TestCase):
    """Every example of "From the command line" and of "Questions of the
    data" prints what the README shows under it: to the character on the
    synthetic stand-in tables the README's figures come from, line for line
    on published ones."""

    SECTIONS = {"## From the command line": 4, "## Questions of the data": 6}

    def examples(self):
        """(commands, the lines shown after them) of each example block."""
        with open(os.path.join(config["source"], "README.md"), encoding="utf-8") as readme:
            text = readme.read()
        blocks = []
        for heading, least in self.SECTIONS.items():
            start = text.index(heading)
            section = text[start:text.index("\n## ", start + 1)]
            found = re.findall(r"^```\n(.*?)^```$", section, re.S | re.M)
            self.assertGreaterEqual(len(found), least, f"{heading} shows its examples")
            blocks += found
        for block in blocks:
            lines = block.rstrip("\n").split("\n")
            yield [line[2:] for line in lines if line.startswith("$ ")], \
                [line for line in lines if not line.startswith("$ ")]

    def test_each_example_prints_what_the_readme_shows(self):
        synthetic = stand_in_tables()
        for commands, shown in self.examples():
            with self.subTest(commands[0]):
                # Both streams, as a terminal shows them; "echo $?" sees the
                # status of the command before it.
                script = "\n".join("{ %s; } 2>&1" % command for command in commands)
                done = run(["bash", "-c", script], timeout=60)
                printed = done.stdout.rstrip("\n").split("\n")
                if synthetic:
                    self.assertEqual(printed, shown)
                else:
                    # Published tables print no stand-in line.
                    shown = [line for line in shown if line != STAND_IN_LINE]
                    self.assertEqual(len(printed), len(shown), done.stdout)


class CommandLineChart(unittest.TestCase):
    """The chart that the command-line section shows is the file its command
    prints: byte for byte on the stand-in tables it was made from, the same
    drawing of other figures on published ones."""

    def check_committed(self, command, shape):
        words = readme_command(command)
        readme_command("](%s)" % words[-1])   # the README shows the file it makes
        done = run(words[:-2], timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(os.path.join(config["source"], words[-1]), encoding="utf-8") as committed:
            shown = committed.read()
        if stand_in_tables():
            self.assertEqual(done.stdout, shown, "the committed chart is out of date: run its command again")
        else:
            self.assertEqual(done.stdout.count(shape), shown.count(shape))

    def test_the_committed_chart_is_what_its_command_prints(self):
        self.check_committed("build/native/soi-table compare --format svg CA TX > compare-chart.svg",
                             "<rect class=\"fernwhistle-bar\"")

    def test_the_committed_map_is_what_its_command_prints(self):
        self.check_committed(
            "build/native/soi-table rank --format svg --map --measure A00100/N1 states > states-map.svg",
            "<rect class=\"fernwhistle-tile\"")


GROUPS = {group.__name__: group for group in (Benchmarks, TableCheck, TableShow, FuzzLong, CommandLine,
                                              CommandLineChart)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("group", choices=sorted(GROUPS))
    args = parser.parse_args()
    config["source"] = os.path.abspath(args.source)
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(GROUPS[args.group])
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
