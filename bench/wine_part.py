"""The application under Wine, measured by bench/win32's driver from beside
it: a keystroke until its pixels show, against the floor window (the
application's list-view controls doing the least for the same change), side
by side and taking turns; launch to the first comparison shown and the
resident memory then, against a bare window and against the floor window;
all in the same prefix and run."""

import os
import re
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
FLOOR_CLASS = "Fernwhistle.Floor"
SUCCESS_STATUS = "Blank ZIP uses the state total."

# Wide enough for the application and the floor window side by side, so that
# neither covers the other while they take turns.
SCREEN = "1600x768x24"
DESKTOP_SIZE = "1600x768"
# Rounds of relaunched pairs, so that one unlucky launch weighs little.
PIXEL_ROUNDS = 4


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


def widen_desktop(prefix):
    """Sets the prefix copy's virtual desktop to DESKTOP_SIZE in its registry
    file, before any Wine process of it runs."""
    path = os.path.join(prefix, "user.reg")
    with open(path, encoding="utf-8", errors="surrogateescape") as registry:
        text = registry.read()
    start = text.index(r"[Software\\Wine\\Explorer\\Desktops]")
    end = text.find("\n[", start)
    section = re.sub(r'^"Default"="[^"]*"$', f'"Default"="{DESKTOP_SIZE}"', text[start:end], flags=re.M)
    if f'"Default"="{DESKTOP_SIZE}"' not in section:
        raise RuntimeError(f"no default desktop size in {path}")
    with open(path, "w", encoding="utf-8", errors="surrogateescape") as registry:
        registry.write(text[:start] + section + text[end:])


def null_round_trip(driver, exe, class_name, count):
    """Median µs of a WM_NULL round trip to the program's window."""
    driver.ask(f"launch {class_name} {windows_path(exe)}")
    median = float(driver.ask(f"roundtrip {count}")[2])
    driver.ask("end")
    return median


PIXEL_FIELDS = ("median", "p10", "p90", "message", "paint", "unpainted")


def keystroke_to_pixels(driver, app, floor, rounds, count, zip_text):
    """Rounds of the floor window and the application side by side, taking
    turns at each ZIP change; returns the medians over the rounds of each
    one's figures in µs, of the per-turn ratio, the changes that left
    something unpainted, and the application's status afterwards."""
    results = {"floor": [], "app": [], "ratio": [], "unpainted": 0}
    status = ""
    for _ in range(rounds):
        driver.ask(f"launch {FLOOR_CLASS} {windows_path(floor)}")
        driver.ask("beside")
        driver.ask(f"launch {APP_CLASS} {windows_path(app)}")
        answer = driver.ask(f"pixels {count} {zip_text}")
        status = " ".join(driver.ask("status")[1:])
        driver.ask("end")
        for name, start in (("floor", 2), ("app", 8)):
            figures = dict(zip(PIXEL_FIELDS, map(float, answer[start:start + 6])))
            results["unpainted"] += int(figures.pop("unpainted"))
            results[name].append(figures)
        results["ratio"].append(float(answer[14]))
    medians = {name: {field: statistics.median(r[field] for r in results[name]) for field in results[name][0]}
               for name in ("floor", "app")}
    return medians, statistics.median(results["ratio"]), results["unpainted"], status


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
    # Every process of it on one CPU, which they inherit: spread over idle
    # CPUs of a virtual machine, each hand-over between the driver, the
    # program, the Wine server and the X server waits for a CPU to wake, and
    # a launch's figures then move by two or three times with where its
    # processes happen to land.
    allowed = os.sched_getaffinity(0)
    cpu = max(allowed)
    os.sched_setaffinity(0, {cpu})
    try:
        return measure(table, args, cpu)
    finally:
        os.sched_setaffinity(0, allowed)


def measure(table, args, cpu):
    app = os.path.join(args.windows, "Fernwhistle.exe")
    bare = os.path.join(args.windows, "fw-bench-bare.exe")
    floor = os.path.join(args.windows, "fw-bench-floor-window.exe")
    driver_exe = os.path.join(args.windows, "fw-bench-driver.exe")
    prefix = os.path.join(args.work, "wine-prefix")
    fw_e2e.copy_prefix(prefix)
    widen_desktop(prefix)
    display, xvfb = fw_e2e.start_display(SCREEN)
    env = fw_e2e.wine_env(prefix, {"DISPLAY": display})
    zip_text = place_b_zip(args.tables)
    rounds = min(PIXEL_ROUNDS, max(1, args.round_trips // 40))
    driver = Driver(driver_exe, env, os.path.join(args.work, "driver.log"))
    try:
        launches = launch_series(driver, [("app", APP_CLASS, app), ("bare", BARE_CLASS, bare),
                                          ("floor", FLOOR_CLASS, floor)], args.launches, prefix)
        pixels, ratio, unpainted, status = keystroke_to_pixels(driver, app, floor, rounds,
                                                               args.round_trips // rounds, zip_text)
        app_null = null_round_trip(driver, app, APP_CLASS, args.round_trips)
        bare_null = null_round_trip(driver, bare, BARE_CLASS, args.round_trips)
        parts = in_process_parts(os.path.join(args.windows, "fw-bench-core-wine.exe"), args.tables, env)
    finally:
        driver.close()
        # Ends what a failed run may have left in the scratch prefix.
        subprocess.run(["wineserver", "-k"], env=env, timeout=120, check=False)
        xvfb.terminate()
        xvfb.wait()

    app_ms = statistics.median(launches["app"][0])
    bare_ms = statistics.median(launches["bare"][0])
    floor_ms = statistics.median(launches["floor"][0])
    table.section(f"2. Fernwhistle.exe under Wine {wine_version()}, Xvfb, private copy of the project's prefix, "
                  f"every process on CPU {cpu}; "
                  f"keystroke to pixels: {rounds} × {args.round_trips // rounds} changes beside the floor window, "
                  f"medians over the rounds, ratio the median of the per-change ratios; medians of "
                  f"{args.launches} launches and of {args.round_trips} round trips")
    app_pixels, floor_pixels = pixels["app"], pixels["floor"]
    table.add(f"keystroke to pixels: ZIP B '' / {zip_text}, until painted", f"{app_pixels['median']:,.0f} µs",
              "floor window, same change, taking turns", f"{floor_pixels['median']:,.0f} µs", ratio)
    table.add("  in it: the message (WM_SETTEXT, the refresh)", f"{app_pixels['message']:,.0f} µs",
              "the same in the floor window", f"{floor_pixels['message']:,.0f} µs",
              app_pixels["message"] / floor_pixels["message"])
    table.add("  in it: the paint (RDW_UPDATENOW, WM_NULL)", f"{app_pixels['paint']:,.0f} µs",
              "the same in the floor window", f"{floor_pixels['paint']:,.0f} µs",
              app_pixels["paint"] / floor_pixels["paint"])
    own = app_pixels["median"] - floor_pixels["median"]
    table.add("the application's own part: beyond the floor", f"{own:,.0f} µs", "keystroke to pixels",
              f"{app_pixels['median']:,.0f} µs", own / app_pixels["median"])
    table.add("  of it: the pure comparison (in process, KERNEL32 locale)", f"{parts['comparison'] / 1000:,.1f} µs",
              "keystroke to pixels", f"{app_pixels['median']:,.0f} µs",
              parts["comparison"] / 1000 / app_pixels["median"])
    table.add("formatNumber under Wine, KERNEL32 locale services", f"{parts['formatNumber']:,.0f} ns",
              "bare snprintf %.0f under Wine", f"{parts['snprintf']:,.0f} ns", parts["formatNumber"] / parts["snprintf"])
    table.add("WM_NULL round trip (one message from the driver)", f"{app_null:,.0f} µs", "same, bare window",
              f"{bare_null:,.0f} µs", app_null / bare_null)
    if unpainted:
        table.note(f"Warning: {unpainted} ZIP changes left a window with something to paint after the forced repaint")
    if not status.startswith(SUCCESS_STATUS):
        table.note(f"Warning: after the ZIP changes the status read: {status}")
    table.add("launch to first comparison shown", f"{app_ms:,.0f} ms", "bare Win32 window, same toolchain",
              f"{bare_ms:,.0f} ms", app_ms / bare_ms)
    table.add("  the same", f"{app_ms:,.0f} ms", "floor window: same DLLs and control kinds",
              f"{floor_ms:,.0f} ms", app_ms / floor_ms)

    app_memory, bare_memory, floor_memory = launches["app"][1], launches["bare"][1], launches["floor"][1]
    exe_mb = os.path.getsize(app) / 1e6
    if app_memory and bare_memory and floor_memory:
        app_rss = median_field(app_memory, "VmRSS")
        bare_rss = median_field(bare_memory, "VmRSS")
        floor_rss = median_field(floor_memory, "VmRSS")
        table.add("resident memory (VmRSS) at first comparison", f"{app_rss / 1000:,.1f} MB",
                  "bare Win32 window", f"{bare_rss / 1000:,.1f} MB", app_rss / bare_rss)
        table.add("  the same", f"{app_rss / 1000:,.1f} MB", "floor window: same DLLs and control kinds",
                  f"{floor_rss / 1000:,.1f} MB", app_rss / floor_rss)
        extra_file = median_field(app_memory, "RssFile") - median_field(floor_memory, "RssFile")
        table.add("  file-backed pages beyond the floor window", f"{extra_file / 1000:,.1f} MB",
                  "size of Fernwhistle.exe (tables inside)", f"{exe_mb:,.1f} MB", extra_file / 1000 / exe_mb)
    else:
        table.note("Resident memory: the Wine processes were not found in /proc.")
        app_rss = None
    return app_ms / 1000, app_rss


def wine_version():
    out = subprocess.run(["wine", "--version"], capture_output=True, text=True, check=False).stdout.strip()
    return out.removeprefix("wine-")
