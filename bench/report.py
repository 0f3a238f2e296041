"""Runs every benchmark and prints one table of figures and ratios.

bench/run.sh builds what this needs and calls it; it can also be run by hand:

    /usr/bin/python3 bench/report.py --native DIR --windows DIR --tables DIR --csv CSV --work DIR [--quick]

Nothing here judges a figure: it measures, divides and prints. A row that
could not be measured says "skipped" and why.
"""

import argparse
import csv
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import children
import wine_part

HERE = os.path.dirname(os.path.abspath(__file__))
PEERS = os.path.join(HERE, "peers")
PYTHON = "/usr/bin/python3"   # Debian's, which has Debian's pandas
MB = 1_000_000

# The pairs of the native core benchmarks: (what, its floor, how the floor
# is described in the table).
CORE_PAIRS = [
    ("findRecord/random", "floor/search/random", "bare binary search"),
    ("findRecord/missing", "floor/search/missing", "bare binary search"),
    ("findRecord/first", "floor/search/first", "bare binary search"),
    ("findRecord/last", "floor/search/last", "bare binary search"),
    ("analysisValue/A00200", "floor/load", "bare load and scale"),
    ("analysisValue/derived", "floor/load-divide", "bare loads and divide"),
    ("formatNumber/0", "floor/snprintf/0", "bare snprintf %.0f"),
    ("formatNumber/2", "floor/snprintf/2", "bare snprintf %.2f"),
    ("comparison/statewide", "floor/comparison/statewide", "12 bare searches, 29 snprintf"),
    ("comparison/random", "floor/comparison/random", "12 bare searches, 29 snprintf"),
]

CORE_NAMES = {
    "findRecord/random": "findRecord, random existing keys",
    "findRecord/missing": "findRecord, missing keys",
    "findRecord/first": "findRecord, first key",
    "findRecord/last": "findRecord, last key",
    "analysisValue/A00200": "analysisValue, catalogue A00200",
    "analysisValue/derived": "analysisValue, derived average",
    "formatNumber/0": "formatNumber, 0 decimals",
    "formatNumber/2": "formatNumber, 2 decimals",
    "comparison/statewide": "whole comparison, CA vs TX",
    "comparison/random": "whole comparison, random places",
}


class Table:
    """The one table that the run prints: rows of a section, a measure, its
    figure, the reference it is set against, that figure, and the ratio."""

    def __init__(self):
        self.rows = []
        self.notes = []

    def section(self, title):
        self.rows.append((title,))

    def add(self, measure, figure, reference="", reference_figure="", ratio=None):
        self.rows.append((measure, figure, reference, reference_figure, format_ratio(ratio)))

    def skip(self, measure, reason):
        self.rows.append((measure, "skipped", reason, "", ""))

    def note(self, text):
        self.notes.append(text)

    def print(self, heading):
        header = ("Measure", "Figure", "Against", "Its figure", "Ratio")
        widths = [len(h) for h in header]
        for row in self.rows:
            if len(row) > 1:
                widths = [max(w, len(cell)) for w, cell in zip(widths, row)]
        line = "  ".join("-" * w for w in widths)
        print(heading)
        print(line)
        print(fmt_row(header, widths))
        for row in self.rows:
            if len(row) == 1:
                print(line)
                print(row[0])
            else:
                print(fmt_row(row, widths))
        print(line)
        for text in self.notes:
            print(text)


def format_ratio(ratio):
    if ratio is None:
        return ""
    return f"{ratio:.2f}" if ratio >= 0.1 else f"{ratio:.2g}"


def fmt_row(row, widths):
    cells = [row[0].ljust(widths[0])]
    cells += [cell.rjust(width) if i in (0, 2) else cell.ljust(width)
              for i, (cell, width) in enumerate(zip(row[1:], widths[1:]))]
    return "  ".join(cells).rstrip()


def ns(value):
    return f"{value:,.1f} ns" if value < 100 else f"{value:,.0f} ns"


def seconds(value):
    if value < 0.01:
        return f"{value * 1000:,.2f} ms"
    return f"{value * 1000:,.0f} ms" if value < 10 else f"{value:,.1f} s"


def megabytes(kilobytes):
    return f"{kilobytes / 1000:,.1f} MB"


def add_time_against(table, name, elapsed, reference, reference_elapsed):
    """A row of a time set against another measured in the same run."""
    table.add(name, seconds(elapsed), reference, seconds(reference_elapsed), elapsed / reference_elapsed)


def rate(bytes_count, elapsed):
    return f"{bytes_count / MB / elapsed:,.0f} MB/s"


def cold_run(command, stdin_path=None, answer_lines=0):
    """One run of a fresh process: wall time to its exit (its answer is its
    last output) and its peak resident memory in kB (GNU time's %M, the
    largest of the process and its waited-for children; wait4 from here
    would also count the pages of this process, which the child shares
    until its exec). The output goes to a pipe, not /dev/null, where grep
    would stop at its first match."""
    with tempfile.NamedTemporaryFile("r") as usage, open(stdin_path or os.devnull, "rb") as stdin:
        start = time.perf_counter()
        done = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", usage.name] + command,
                              stdin=stdin, capture_output=True)
        elapsed = time.perf_counter() - start
        check_answer(command, done, answer_lines)
        peak = int(usage.read().split()[-1])
    return elapsed, peak


def check_answer(command, done, answer_lines):
    """Raises ChildFailed unless the finished run ended well with at least
    ANSWER_LINES lines on its standard output."""
    if done.returncode != 0:
        raise children.failure(command, done.returncode, done.stderr.decode(errors="replace"))
    if done.stdout.count(b"\n") < answer_lines:
        raise children.ChildFailed(f"{' '.join(command)}: fewer than {answer_lines} lines of answer")


def quick_runs(commands, runs, memory_runs):
    """For processes of a millisecond or two, given as (command, lines of
    answer): the median wall time of each over repeated runs, started
    directly (GNU time's own start would be most of it) and taking turns, so
    that the machine's load weighs on each alike, and the median peak memory
    of a few runs of each under GNU time."""
    times = [[] for _ in commands]
    for _ in range(runs):
        for (command, answer_lines), samples in zip(commands, times):
            start = time.perf_counter()
            done = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True)
            samples.append(time.perf_counter() - start)
            check_answer(command, done, answer_lines)
    return [(statistics.median(samples), cold_runs(command, memory_runs, answer_lines=answer_lines)[1])
            for (command, answer_lines), samples in zip(commands, times)]


def cold_runs(command, runs, stdin_path=None, answer_lines=0):
    """Median time and median peak memory of repeated cold runs."""
    results = [cold_run(command, stdin_path, answer_lines) for _ in range(runs)]
    return statistics.median(r[0] for r in results), statistics.median(r[1] for r in results)


PANDAS_MISSING = "python3-pandas not installed; bench/run.sh installs it"


def pandas_installed():
    return subprocess.run([PYTHON, "-c", "import pandas"], capture_output=True).returncode == 0


def core_part(table, args):
    out = children.run(
        [os.path.join(args.native, "fw-core-bench"), "--benchmark_format=json",
         f"--benchmark_repetitions={args.core_repetitions}", f"--benchmark_min_time={args.core_min_time}",
         "--benchmark_report_aggregates_only=true"],
        env=dict(os.environ, FW_TABLE_DIR=args.tables)).stdout
    report = json.loads(out)
    medians = {b["run_name"]: b for b in report["benchmarks"] if b.get("aggregate_name") == "median"}
    table.section(f"1. Core, native, full-size 2023 table: median ns per operation of {args.core_repetitions} "
                  "repetitions; ratio to the floor measured in the same run")
    for name, floor, floor_text in CORE_PAIRS:
        measured = medians[name]["real_time"]
        bare = medians[floor]["real_time"]
        label = CORE_NAMES[name]
        if "keys_read_max" in medians[name]:
            label += f" (at most {medians[name]['keys_read_max']:.0f} keys read)"
        table.add(label, ns(measured), floor_text, ns(bare), measured / bare)
    context = report.get("context", {})
    table.note(f"Core: {context.get('num_cpus', '?')} CPUs at {context.get('mhz_per_cpu', '?')} MHz; "
               f"locale services natively: {context.get('locale_services', 'en-US stand-in')}.")


def peers_part(table, args, fernwhistle):
    csv = args.csv
    runs = args.runs
    table.section(f"3. Peers: CA and TX statewide, six bands, A00200, from the {os.path.getsize(csv) / MB:,.0f} MB "
                  f"stand-in CSV; cold process, warm file cache, median of {runs} runs; ratio to Fernwhistle")
    wine_time, wine_memory = fernwhistle
    # Processes of a millisecond or two vary by more than that from run to
    # run, so they get more runs than the peers that take seconds.
    quick, memory_runs = (runs, runs) if args.quick else (max(runs, 51), 3)
    soi_table = os.path.join(args.native, "soi-table")
    (compare_time, compare_memory), (export_time, export_memory), (floor_time, floor_memory) = quick_runs([
        ([soi_table, "compare", "--tables", args.tables, "--year", "2023", "--measure", "A00200", "CA", "TX"], 9),
        ([soi_table, "export", "--tables", args.tables, "--year", "2023", "CA"], 165),
        ([os.path.join(args.native, "fw-bench-floor"), os.path.join(args.tables, "soi2023.bin")], 12),
    ], quick, memory_runs)
    if wine_time is not None:
        table.add("Fernwhistle under Wine, launch to first comparison", seconds(wine_time))
        table.add("Fernwhistle under Wine, resident memory then", megabytes(wine_memory))
    else:
        table.note("Wine part skipped: peers are set against soi-table compare only.")
        wine_time, wine_memory = compare_time, compare_memory
    reference_time = "Fernwhistle launch"
    reference_memory = "Fernwhistle memory"

    def once(name, elapsed):
        table.add(name, seconds(elapsed), reference_time, seconds(wine_time), elapsed / wine_time)

    def both(name, elapsed, peak):
        table.add(f"{name}: time to answer", seconds(elapsed), reference_time, seconds(wine_time), elapsed / wine_time)
        table.add(f"{name}: peak memory", megabytes(peak), reference_memory, megabytes(wine_memory),
                  peak / wine_memory)

    table.note(f"soi-table compare, export and the floor: median of {quick} runs each, taking turns, started "
               "directly, not under GNU time (whose own start would be most of their time); memory from GNU time.")
    floor = "floor: map, 12 searches, 12 numbers"
    both("soi-table compare (the core on the mapped table file)", compare_time, compare_memory)
    both("soi-table export, every measure of CA", export_time, export_memory)
    once(f"{floor}: time", floor_time)
    add_time_against(table, "soi-table compare: time to answer", compare_time, floor, floor_time)
    add_time_against(table, "soi-table export: time to answer", export_time, floor, floor_time)
    table.add("soi-table compare: peak memory", megabytes(compare_memory), floor, megabytes(floor_memory),
              compare_memory / floor_memory)
    pandas = os.path.join(PEERS, "pandas_answer.py")
    if pandas_installed():
        both("pandas read_csv, all columns", *cold_runs([PYTHON, pandas, csv, "answer"], runs, answer_lines=6))
        both("pandas read_csv, 4 needed columns",
             *cold_runs([PYTHON, pandas, csv, "answer-usecols"], runs, answer_lines=6))
    else:
        table.skip("pandas read_csv", PANDAS_MISSING)
    both("awk scan", *cold_runs(["awk", "-f", os.path.join(PEERS, "answer.awk"), csv], runs, answer_lines=12))
    both("grep scan (whole lines)", *cold_runs(["grep", "-E", "^[0-9]+,(CA|TX),0+,", csv], runs, answer_lines=12))

    if shutil.which("sqlite3"):
        database = os.path.join(args.work, "soi.db")
        if os.path.exists(database):
            os.remove(database)
        once("sqlite3: import the CSV once", cold_run(["sqlite3", database, ".mode csv", f".import {csv} soi"])[0])
        both("sqlite3 without index",
             *cold_runs(["sqlite3", database], runs, os.path.join(PEERS, "sqlite_answer_scan.sql"), answer_lines=12))
        once("sqlite3: create the index once",
             cold_run(["sqlite3", database], os.path.join(PEERS, "sqlite_index.sql"))[0])
        both("sqlite3 with index",
             *cold_runs(["sqlite3", database], runs, os.path.join(PEERS, "sqlite_answer.sql"), answer_lines=12))
    else:
        table.skip("sqlite3", "not installed; bench/run.sh installs it")

    soffice = "/usr/bin/soffice"
    if args.quick:
        table.skip("LibreOffice Calc headless", "not run in quick mode")
    elif os.path.exists(soffice):
        profile = os.path.join(args.work, "calc-profile")
        outdir = os.path.join(args.work, "calc-out")
        command = [soffice, f"-env:UserInstallation=file://{profile}", "--headless", "--norestore",
                   "--convert-to", "csv", "--outdir", outdir, csv]
        cold_run(command)   # the first start writes the profile
        both("LibreOffice Calc headless, open (and save) the CSV", *cold_runs(command, 1))
    else:
        table.skip("LibreOffice Calc headless", "not installed; bench/run.sh --with-calc installs it")


def questions_part(table, args):
    """The questions beyond one comparison: the verbs that walk every record
    against a bare scan of the table, the year-over-year compare against the
    compare floor, and the peers where they read the same CSV."""
    csv = args.csv
    runs = args.runs
    table.section("5. Questions of the data: cold process, warm file cache; soi-table and its floors median of "
                  f"{'a few' if args.quick else 51} runs taking turns, the peers of {runs} run{'' if runs == 1 else 's'}")
    quick, memory_runs = (runs, runs) if args.quick else (max(runs, 51), 3)
    soi_table = os.path.join(args.native, "soi-table")
    latest = os.path.join(args.tables, "soi2023.bin")
    tables = ["--tables", args.tables]
    rows_only = ["--tables", tables_without_columns(args)]
    column_floor_answers_agree(args)
    column_floor = os.path.join(args.native, "fw-bench-floor-columns")
    latest_columns = os.path.join(args.tables, "soi2023.columns")
    earlier_columns = os.path.join(args.tables, "soi2022.columns")
    rank_us = ["rank", "--year", "2023", "--measure", "A00100/N1", "US"]
    table_us = ["table", "--measure", "A00100", "--measure", "N1", "--band", "all", "US"]
    where_90210 = ["where", "--measure", "A00100/N1", "CA:90210"]
    change_us = ["rank", "--change", "2022..2023", "--measure", "A00100/N1", "US"]
    timed = quick_runs([
        ([soi_table, "zips", *tables, "--year", "2023", "CA"], 100),
        ([soi_table, *rank_us, *tables], 11),
        ([soi_table, "compare", *tables, "CA@2022", "CA@2023"], 9),
        ([soi_table, *table_us, *tables], 20000),
        ([soi_table, *where_90210, *tables], 16),
        ([soi_table, *change_us, *tables], 11),
        ([os.path.join(args.native, "fw-bench-floor-scan"), latest], 1),
        ([os.path.join(args.native, "fw-bench-floor-scan"), "--blocks", latest], 2),
        ([os.path.join(args.native, "fw-bench-floor"), latest], 12),
        ([column_floor, "rank", latest_columns], 10),
        ([column_floor, "table", latest_columns], 20000),
        ([column_floor, "where", latest_columns], 14),
        ([column_floor, "change", earlier_columns, latest_columns], 10),
        ([soi_table, *rank_us, *rows_only], 11),
        ([soi_table, *table_us, *rows_only], 20000),
        ([soi_table, *where_90210, *rows_only], 16),
        ([soi_table, *change_us, *rows_only], 11),
    ], quick, memory_runs)
    ((zips_time, _), (rank_time, rank_memory), (years_time, _), (table_time, _), (where_time, _), (change_time, _),
     (scan_time, scan_memory), (hashed_time, _), (floor_time, _), (rank_floor, rank_floor_memory),
     (table_floor, _), (where_floor, _), (change_floor, _), (rank_rows, rank_rows_memory), (table_rows, _),
     (where_rows, _), (change_rows, _)) = timed
    scan = "scan floor: map, sum one column"
    hashed = "the same, hashing every block first"
    floor = "floor: map, 12 searches, 12 numbers"
    columns = "column floor: hash and read the keys, A00100, N1"
    table.add(f"{scan}: time", seconds(scan_time))
    add_time_against(table, "soi-table zips CA", zips_time, scan, scan_time)
    add_time_against(table, "soi-table rank US --measure A00100/N1", rank_time, columns, rank_floor)
    add_time_against(table, "soi-table rank US --measure A00100/N1", rank_time, hashed, hashed_time)
    table.add("soi-table rank US: peak memory", megabytes(rank_memory), columns, megabytes(rank_floor_memory),
              rank_memory / rank_floor_memory)
    add_time_against(table, "soi-table compare CA@2022 CA@2023", years_time, floor, floor_time)
    add_time_against(table, "soi-table table US, A00100 and N1, all bands", table_time,
                     "column floor writing the same csv lines", table_floor)
    add_time_against(table, "soi-table where CA:90210 --measure A00100/N1", where_time,
                     "column floor: the same ranks and quartiles", where_floor)
    add_time_against(table, "soi-table rank US --change 2022..2023", change_time, "column floor: both years",
                     change_floor)
    # The same verbs on the tables without their column forms: the records.
    by_records = "the same, from the table's records"
    add_time_against(table, "soi-table rank US --measure A00100/N1", rank_time, by_records, rank_rows)
    table.add("soi-table rank US: peak memory", megabytes(rank_memory), by_records, megabytes(rank_rows_memory),
              rank_memory / rank_rows_memory)
    add_time_against(table, "soi-table table US, A00100 and N1, all bands", table_time, by_records, table_rows)
    add_time_against(table, "soi-table where CA:90210 --measure A00100/N1", where_time, by_records, where_rows)
    add_time_against(table, "soi-table rank US --change 2022..2023", change_time, by_records, change_rows)

    def peer(name, elapsed, verb_time):
        add_time_against(table, name, elapsed, "soi-table, the same question", verb_time)

    questions = os.path.join(PEERS, "pandas_questions.py")
    if pandas_installed():
        peer("pandas read_csv, zips of CA", cold_runs([PYTHON, questions, csv, "zips"], runs, answer_lines=100)[0],
             zips_time)
        peer("pandas read_csv, rank of every ZIP by A00100/N1",
             cold_runs([PYTHON, questions, csv, "rank"], runs, answer_lines=10)[0], rank_time)
        peer("pandas read_csv, table of every ZIP, A00100 and N1, all bands",
             cold_runs([PYTHON, questions, csv, "table"], runs, answer_lines=20000)[0], table_time)
    else:
        table.skip("pandas read_csv, zips and rank", PANDAS_MISSING)
    database = os.path.join(args.work, "soi.db")
    if shutil.which("sqlite3") and os.path.exists(database):
        peer("sqlite3, zips of CA (indexed)",
             cold_runs(["sqlite3", database], runs, os.path.join(PEERS, "sqlite_zips.sql"), answer_lines=100)[0],
             zips_time)
        peer("sqlite3, rank of every ZIP by A00100/N1",
             cold_runs(["sqlite3", database], runs, os.path.join(PEERS, "sqlite_rank.sql"), answer_lines=10)[0],
             rank_time)
    else:
        table.skip("sqlite3, zips and rank", "sqlite3 not installed; bench/run.sh installs it")
    rank_peers_part(table, args, rank_time)


def column_floor_answers_agree(args):
    """Raises ChildFailed unless the column floor's answers are the tool's,
    every number to the last bit: the rank and the change of every ZIP code,
    where CA 90210 stands, the csv of table US byte for byte."""
    soi_table = os.path.join(args.native, "soi-table")
    floor = os.path.join(args.native, "fw-bench-floor-columns")
    latest = os.path.join(args.tables, "soi2023.columns")
    earlier = os.path.join(args.tables, "soi2022.columns")

    def lines(command):
        return children.run(command).stdout.splitlines()

    def tool(*arguments):
        return lines([soi_table, *arguments, "--tables", args.tables])

    def ranked(rows, value_at):
        return [(row[1], row[2], float(row[value_at])) for row in (line.split(",") for line in rows[1:])]

    def floor_rows(*arguments):
        return [(row[0], row[1], float(row[2])) for row in (line.split("\t") for line in lines([floor, *arguments]))]

    answers = [
        ("rank US", ranked(tool("rank", "--format", "csv", "--measure", "A00100/N1", "US"), 4),
         floor_rows("rank", latest)),
        ("rank --change", ranked(tool("rank", "--format", "csv", "--change", "2022..2023", "--measure", "A00100/N1",
                                      "US"), 6), floor_rows("change", earlier, latest)),
        ("table US", tool("table", "--measure", "A00100", "--measure", "N1", "--band", "all", "US"),
         lines([floor, "table", latest])),
    ]
    standing = [row for row in csv.reader(tool("where", "--format", "csv", "--measure", "A00100/N1", "CA:90210"))][1:]
    answers.append(("where", [(float(r[2]), int(r[4]), int(r[5]), *map(float, r[6:])) for r in standing],
                    [(float(r[1]), int(r[2]), int(r[3]), *map(float, r[4:]))
                     for r in (line.split("\t") for line in lines([floor, "where", latest]))]))
    for name, said, floor_said in answers:
        if said != floor_said:
            raise children.ChildFailed(f"the column floor's answer to {name} is not the tool's")


def rank_us_answer(args):
    """The tool's rank US --measure A00100/N1, as (state, ZIP, value) of the
    ten places."""
    out = children.run([os.path.join(args.native, "soi-table"), "rank", "--format", "csv", "--measure", "A00100/N1",
                        "US", "--tables", args.tables]).stdout
    return [(row[1], row[2], float(row[4])) for row in csv.reader(out.splitlines()[1:])]


def peer_answer(command, runs_inside):
    """A peer's answer, its ten places, and its query's own median time in
    seconds over runs_inside runs in its process."""
    done = subprocess.run(command + [str(runs_inside)] if runs_inside else command, capture_output=True)
    check_answer(command, done, 10)
    places = [(row[0], row[1], float(row[2])) for row in
              (line.split("\t") for line in done.stdout.decode().splitlines())]
    query = [line for line in done.stderr.decode().splitlines() if line.startswith("query_ms ")]
    return places, float(query[-1].split()[1]) / 1000 if query else None


def rank_peers_part(table, args, rank_time):
    """DuckDB, polars and pandas asked rank US --measure A00100/N1, from the
    CSV and from their own prepared form, each as a whole process and its
    query alone in a process that already holds the data; the preparation
    apart. Every answer is held to the tool's, to the last bit."""
    runs = args.runs
    expected = rank_us_answer(args)
    against = "soi-table rank US, whole process"
    node_modules = os.path.join(args.npm, "node_modules") if args.npm else ""
    # The peers' scripts live here, their packages in the build.
    os.environ["NODE_PATH"] = node_modules

    def rows(name, command, runs_inside):
        places, _ = peer_answer(command, 0)
        if places != expected:
            raise children.ChildFailed(f"{name}: its answer to rank US is not the tool's")
        whole = cold_runs(command, runs, answer_lines=10)[0]
        add_time_against(table, f"{name}, whole process", whole, against, rank_time)
        _, query = peer_answer(command, runs_inside)
        add_time_against(table, f"{name}, the query alone in a running process", query, against, rank_time)

    def prepared(name, command):
        table.add(f"{name} (once)", seconds(cold_run(command)[0]))

    inside = 3 if args.quick else 11
    node = shutil.which("node")
    for peer, script, form, suffix in (("DuckDB", "duckdb_rank.cjs", "database", "duckdb"),
                                       ("polars", "polars_rank.cjs", "parquet", "parquet")):
        package = "@duckdb/node-api" if peer == "DuckDB" else "nodejs-polars"
        if node is None or not os.path.isdir(os.path.join(node_modules, package)):
            table.skip(f"{peer}, rank US", f"{package} not installed; bench/run.sh installs it into build/bench-npm")
            continue
        program = [node, os.path.join(PEERS, script)]
        rows(f"{peer} from the CSV", program + ["csv", args.csv], inside)
        prepared_file = os.path.join(args.work, "soi." + suffix)
        prepared(f"{peer}: the CSV into a {form} file", program + ["prepare", args.csv, prepared_file])
        rows(f"{peer} from its {form} file", program + [form, prepared_file], inside)
    if pandas_installed():
        rows("pandas read_csv, the columns needed", [PYTHON, os.path.join(PEERS, "pandas_questions.py"), args.csv,
                                                     "rank"], 0)
    else:
        table.skip("pandas, rank US", PANDAS_MISSING)


def tables_without_columns(args):
    """A folder of the tables and their record, linked, without their column
    forms, so that the verbs walk the records."""
    folder = os.path.join(args.work, "tables-without-columns")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for name in os.listdir(args.tables):
        if not name.endswith(".columns"):
            os.symlink(os.path.join(args.tables, name), os.path.join(folder, name))
    return folder


def convert_part(table, args, soi_table):
    csv = args.csv
    size = os.path.getsize(csv)
    runs = args.runs
    table.section(f"4. Table tool: convert of the {size / MB:,.0f} MB stand-in CSV, median of {runs} runs; "
                  "ratio of times")
    out = os.path.join(args.work, "convert.bin")
    convert_time, convert_memory = cold_runs([soi_table, "convert", "--year", "2023", csv, out], runs)
    wc_time, _ = cold_runs(["wc", "-l", csv], runs)
    table.add("soi-table convert", rate(size, convert_time), "wc -l (reading it)", rate(size, wc_time),
              convert_time / wc_time)
    if pandas_installed():
        pandas_time, pandas_memory = cold_runs([PYTHON, os.path.join(PEERS, "pandas_answer.py"), csv, "read"], runs)
        table.add("pandas read_csv", rate(size, pandas_time), "soi-table convert", rate(size, convert_time),
                  pandas_time / convert_time)
        table.add("soi-table convert: peak memory", megabytes(convert_memory), "pandas read_csv",
                  megabytes(pandas_memory), convert_memory / pandas_memory)
    else:
        table.skip("pandas read_csv", PANDAS_MISSING)
        table.add("soi-table convert: peak memory", megabytes(convert_memory))
    os.remove(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--native", required=True, help="native build directory")
    parser.add_argument("--windows", help="Windows build directory; without it the Wine part is skipped")
    parser.add_argument("--tables", required=True, help="directory of soi2022.bin and soi2023.bin")
    parser.add_argument("--csv", required=True, help="the 2023 CSV in the published layout")
    parser.add_argument("--work", required=True, help="scratch directory")
    parser.add_argument("--npm", help="folder of the npm peers' node_modules (DuckDB, polars); without it they are skipped")
    parser.add_argument("--runs", type=int, default=3, help="cold runs per peer")
    parser.add_argument("--core-repetitions", type=int, default=5)
    parser.add_argument("--launches", type=int, default=9)
    parser.add_argument("--round-trips", type=int, default=200)
    parser.add_argument("--core-min-time", type=float, default=0.05, help="seconds per core benchmark repetition")
    parser.add_argument("--quick", action="store_true",
                        help="every row measured a few times at most, without the spreadsheet; figures mean nothing")
    args = parser.parse_args()
    if args.quick:
        # Two core repetitions, since one gives no median.
        args.runs, args.core_repetitions, args.core_min_time = 1, 2, 0.01
        args.launches, args.round_trips = 1, 20
    # Absolute: Wine refuses a relative prefix, and a relative path means nothing to a Windows program.
    for name in ("native", "windows", "tables", "csv", "work", "npm"):
        if getattr(args, name):
            setattr(args, name, os.path.abspath(getattr(args, name)))
    os.makedirs(args.work, exist_ok=True)

    with open(os.path.join(args.tables, "table-source.txt")) as source:
        table_source = source.readline().strip()
    heading = (f"Fernwhistle benchmarks · {time.strftime('%Y-%m-%d', time.gmtime())} · {os.cpu_count()} cores · "
               f"tables: {table_source}" + (" · quick mode: these figures mean nothing" if args.quick else ""))
    table = Table()
    try:
        core_part(table, args)
        fernwhistle = (None, None)
        if args.windows:
            fernwhistle = wine_part.run(table, args)
        peers_part(table, args, fernwhistle)
        convert_part(table, args, os.path.join(args.native, "soi-table"))
        questions_part(table, args)
    except children.ChildFailed as failure:
        print(f"bench: {failure}", file=sys.stderr)
        return 1
    table.note("Ratio: this row's time (or memory) over that of the row it is set against; "
               "above 1 is slower (larger).")
    table.print(heading)


if __name__ == "__main__":
    sys.exit(main())
