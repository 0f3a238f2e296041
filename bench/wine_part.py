"""The application under Wine, measured by bench/win32's driver from beside
it: launch to the first comparison shown, one refresh as a message round
trip, and the resident memory once the first comparison shows, each against
the bare window program of the same toolchain in the same prefix."""

import os
import select
import statistics
import subprocess
import sys

import children

# The prefix copy, the display and the Wine environment are the end-to-end
# tests' own, so both run the application the same way.
SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(SOURCE, "tests", "e2e"))
sys.path.insert(0, os.path.join(SOURCE, "tests", "support"))
import fw_e2e  # noqa: E402
import soi_table_format  # noqa: E402

fw_e2e.config["source"] = SOURCE

APP_CLASS = "Fernwhistle.Comparison"
BARE_CLASS = "Fernwhistle.BareWindow"
SUCCESS_STATUS = "Blank ZIP uses the state total."


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def place_b_zip(tables):
    """A Texas ZIP of the 2023 table with all six bands, so both texts the
    refresh alternates between give a full comparison."""
    table = soi_table_format.Table(os.path.join(tables, "soi2023.bin"), 2023)
    bands = {}
    for index in range(table.count):
        state, zip_number, _band = soi_table_format.decode_key(table.key(index))
        if state == "TX" and zip_number not in (0, 99999):
            bands[zip_number] = bands.get(zip_number, 0) + 1
            if bands[zip_number] == 6:
                return f"{zip_number:05d}"
    raise RuntimeError("no Texas ZIP with six bands in the 2023 table")


def linux_pid(exe_name, prefix):
    """The Wine process of the exe in this prefix, as the kernel knows it."""
    wanted = exe_name.lower().encode()
    marker = b"WINEPREFIX=" + prefix.encode() + b"\0"
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/cmdline", "rb") as cmdline:
                if wanted not in cmdline.read().lower():
                    continue
            with open(f"/proc/{name}/environ", "rb") as environ:
                if marker in environ.read():
                    return name
        except OSError:
            continue
    return None


def memory_kb(pid):
    fields = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "RssAnon", "RssFile"):
                fields[key] = int(value.split()[0])
    return fields


class Driver:
    """The driver under Wine, one answer line to each command line. What it
    and Wine write on standard error goes to a log, which says why when it
    ends early."""

    # Beyond the driver's own wait for a launched window.
    ANSWER_TIMEOUT = 120

    def __init__(self, exe, env, log_path):
        self.command = ["wine", exe]
        self.log_path = log_path
        with open(log_path, "wb") as log:
            self.process = subprocess.Popen(self.command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                            stderr=log, text=True, env=env)

    def ask(self, line):
        try:
            self.process.stdin.write(line + "\n")
            self.process.stdin.flush()
        except BrokenPipeError:
            raise self.ended() from None
        if not select.select([self.process.stdout], [], [], self.ANSWER_TIMEOUT)[0]:
            self.process.kill()
            raise children.ChildFailed(f"{' '.join(self.command)} gave no answer to '{line}' within "
                                       f"{self.ANSWER_TIMEOUT} s; its last lines: {children.last_lines(self.log())}")
        answer = self.process.stdout.readline().strip()
        if not answer:
            raise self.ended()
        if answer.startswith("failed"):
            raise children.ChildFailed(f"{' '.join(self.command)}: {line}: {answer}")
        return answer.split(" ")

    def ended(self):
        try:
            status = self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            status = "none, still running"
        return children.failure(self.command, status, self.log())

    def log(self):
        with open(self.log_path, errors="replace") as log:
            return log.read()

    def close(self):
        if self.process.poll() is None:
            try:
                self.ask("quit")
            except children.ChildFailed:
                pass
        try:
            self.process.stdin.close()
        except BrokenPipeError:
            pass
        try:
            self.process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def launch_series(driver, programs, launches, prefix):
    """Interleaved launches of every program, after one warm-up each;
    returns {name: ([ms], [memory fields])}."""
    results = {name: ([], []) for name, _, _ in programs}
    for round_number in range(launches + 1):
        for name, class_name, exe in programs:
            shown = float(driver.ask(f"launch {class_name} {windows_path(exe)}")[1])
            pid = linux_pid(os.path.basename(exe), prefix)
            memory = memory_kb(pid) if pid else None
            driver.ask("end")
            if round_number > 0:
                results[name][0].append(shown)
                if memory:
                    results[name][1].append(memory)
    return results


def round_trips(driver, exe, class_name, kinds, count, zip_text):
    driver.ask(f"launch {class_name} {windows_path(exe)}")
    medians = {}
    statuses = {}
    for kind in kinds:
        answer = driver.ask(f"roundtrip {kind} {count} {zip_text}")
        medians[kind] = (float(answer[3]), float(answer[6]))   # the message's, the repaint after it
        statuses[kind] = " ".join(driver.ask("status")[1:])
    driver.ask("end")
    return medians, statuses


def in_process_parts(exe, tables, env):
    """{name: median ns} of the pieces of one refresh, timed inside Wine."""
    out = children.run(["wine", exe, windows_path(os.path.join(tables, "soi2023.bin"))], env=env,
                       timeout=600).stdout
    return {name: float(value) for name, value in (line.split() for line in out.splitlines() if line.strip())}


def median_field(samples, field):
    return statistics.median(sample[field] for sample in samples)


def run(table, args):
    """Adds section 2 to the table; returns (launch seconds, resident kB) of
    the application for the peers' section."""
    app = os.path.join(args.windows, "Fernwhistle.exe")
    bare = os.path.join(args.windows, "fw-bench-bare.exe")
    driver_exe = os.path.join(args.windows, "fw-bench-driver.exe")
    prefix = os.path.join(args.work, "wine-prefix")
    fw_e2e.copy_prefix(prefix)
    display, xvfb = fw_e2e.start_display()
    env = fw_e2e.wine_env(prefix, {"DISPLAY": display})
    zip_text = place_b_zip(args.tables)
    driver = Driver(driver_exe, env, os.path.join(args.work, "driver.log"))
    try:
        launches = launch_series(driver, [("app", APP_CLASS, app), ("bare", BARE_CLASS, bare)],
                                 args.launches, prefix)
        app_trips, app_status = round_trips(driver, app, APP_CLASS, ("null", "zip", "measure"),
                                            args.round_trips, zip_text)
        bare_trips, _ = round_trips(driver, bare, BARE_CLASS, ("null",), args.round_trips, zip_text)
        parts = in_process_parts(os.path.join(args.windows, "fw-bench-core-wine.exe"), args.tables, env)
    finally:
        driver.close()
        # Ends what a failed run may have left in the scratch prefix.
        subprocess.run(["wineserver", "-k"], env=env, timeout=120, check=False)
        xvfb.terminate()
        xvfb.wait()

    app_ms = statistics.median(launches["app"][0])
    bare_ms = statistics.median(launches["bare"][0])
    table.section(f"2. Fernwhistle.exe under Wine {wine_version()}, Xvfb, private copy of the project's prefix; "
                  f"medians of {args.launches} launches and of {args.round_trips} round trips")
    table.add("launch to first comparison shown", f"{app_ms:,.0f} ms", "bare Win32 window, same toolchain",
              f"{bare_ms:,.0f} ms", app_ms / bare_ms)
    null_us, nothing_painted_us = app_trips["null"]
    refresh_us, repaint_us = app_trips["zip"]
    table.add(f"one refresh: WM_SETTEXT to ZIP B ('' / {zip_text})", f"{refresh_us:,.0f} µs",
              "WM_NULL round trip, same window", f"{null_us:,.0f} µs", refresh_us / null_us)
    for name, key in (("  in it: the pure comparison (in process, KERNEL32 locale)", "comparison"),
                      ("  in it: the list updates (in process, same control kinds)", "list"),
                      ("  in it: status label and Copy button (in process)", "label-button")):
        table.add(name, f"{parts[key] / 1000:,.1f} µs", "one refresh: ZIP B", f"{refresh_us:,.0f} µs",
                  parts[key] / 1000 / refresh_us)
    table.add("  then the repaint it causes (RDW_UPDATENOW)", f"{repaint_us:,.0f} µs",
              "the same after WM_NULL", f"{nothing_painted_us:,.0f} µs", repaint_us / nothing_painted_us)
    table.add("one refresh: measure selection change", f"{app_trips['measure'][0]:,.0f} µs",
              "WM_NULL round trip, same window", f"{null_us:,.0f} µs", app_trips["measure"][0] / null_us)
    table.add("formatNumber under Wine, KERNEL32 locale services", f"{parts['formatNumber']:,.0f} ns",
              "bare snprintf %.0f under Wine", f"{parts['snprintf']:,.0f} ns", parts["formatNumber"] / parts["snprintf"])
    app_null, bare_null = app_trips["null"][0], bare_trips["null"][0]
    table.add("WM_NULL round trip", f"{app_null:,.0f} µs", "same, bare window", f"{bare_null:,.0f} µs",
              app_null / bare_null)
    for kind in ("zip", "measure"):
        if not app_status[kind].startswith(SUCCESS_STATUS):
            table.note(f"Warning: after the {kind} round trips the status read: {app_status[kind]}")

    app_memory, bare_memory = launches["app"][1], launches["bare"][1]
    exe_mb = os.path.getsize(app) / 1e6
    if app_memory and bare_memory:
        app_rss = median_field(app_memory, "VmRSS")
        bare_rss = median_field(bare_memory, "VmRSS")
        table.add("resident memory (VmRSS) at first comparison", f"{app_rss / 1000:,.1f} MB",
                  "bare Win32 window", f"{bare_rss / 1000:,.1f} MB", app_rss / bare_rss)
        extra_file = median_field(app_memory, "RssFile") - median_field(bare_memory, "RssFile")
        table.add("  file-backed pages beyond the bare window", f"{extra_file / 1000:,.1f} MB",
                  "size of Fernwhistle.exe (tables inside)", f"{exe_mb:,.1f} MB", extra_file / 1000 / exe_mb)
    else:
        table.note("Resident memory: the Wine processes were not found in /proc.")
        app_rss = None
    return app_ms / 1000, app_rss


def wine_version():
    out = subprocess.run(["wine", "--version"], capture_output=True, text=True, check=False).stdout.strip()
    return out.removeprefix("wine-")
