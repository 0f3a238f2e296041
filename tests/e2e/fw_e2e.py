"""What the end-to-end tests stand on: a private X display, a private Wine
prefix, the running application, the driver that reads and drives it from a
second Wine process, real input through xdotool, screenshots, and the
expected cells computed from the table files by the tests' own reader of the
format, with the measure codes of the checked-in catalogue files."""

import ctypes
import fcntl
import json
import os
import select
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
import soi_table_format  # noqa: E402
import tax_year_lines  # noqa: E402

# Set once by the runner from its command line.
config = {}

SCREEN = "1024x768x24"


def _die_with_parent():
    """Run in a child before it starts: it gets SIGTERM when the harness
    ends, even when the harness is killed by a test timeout, so no display,
    application or driver outlives its test."""
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def _env(extra=None):
    env = dict(os.environ)
    env.update(extra or {})
    return env


# Displays are searched from here up, well away from the ones people use.
FIRST_DISPLAY = 100


def start_display(screen=SCREEN):
    """Starts Xvfb on the first free display from FIRST_DISPLAY on, so
    parallel runs never collide; returns (display, process)."""
    if config.get("display"):
        return config["display"], None
    for number in range(FIRST_DISPLAY, FIRST_DISPLAY + 500):
        read_end, write_end = os.pipe()
        # With a display number, -displayfd reports it once the server
        # listens; a taken number makes the server exit instead.
        process = subprocess.Popen(
            ["Xvfb", ":%d" % number, "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp",
             "-noreset"], pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=_die_with_parent)
        os.close(write_end)
        with os.fdopen(read_end, "rb") as pipe:
            reported = pipe.readline()
        if reported.strip():
            return ":" + reported.decode().strip(), process
        process.wait()
    raise RuntimeError("no free X display")


def project_prefix():
    """The prefix that the groups copy, made ready by the project's own
    script. It is a prefix of its own, beside the one the unit tests run in:
    a running wineserver rewrites its registry files at any moment, and a copy
    made meanwhile fails on a file that vanishes or takes a half-written one.
    Nothing runs in this one but the script, which holds the prefix's lock
    while it makes or updates it and lets go only once its server has ended."""
    script = os.path.join(config["source"], "tools", "wine-env.sh")
    prefix = os.path.join(config["source"], "build", "wine-prefix-copied")
    subprocess.run(["bash", "-c", 'source "$1"; fw_ensure_wine_prefix', "-", script], check=True,
                   capture_output=True, env=_env({"DISPLAY": "", "FW_WINEPREFIX": prefix}))
    return prefix


def copy_prefix(destination, registry_edits=(), locale_env=None):
    """A private copy of the project's prefix: every group gets its own
    wineserver, registry and locale state. The system DLLs are hard links,
    since Wine only reads them; everything Wine may write is a real copy."""
    source = project_prefix()
    if os.path.exists(destination):
        shutil.rmtree(destination)
    shared = {os.path.join(source, "drive_c", "windows", name) for name in ("system32", "winsxs", "syswow64")}

    def copy_tree(src, dst):
        os.makedirs(dst, exist_ok=True)
        for entry in os.scandir(src):
            target = os.path.join(dst, entry.name)
            if entry.is_symlink():
                os.symlink(os.readlink(entry.path), target)
            elif entry.is_dir():
                if entry.path in shared:
                    subprocess.run(["cp", "-al", entry.path, target], check=True)
                else:
                    copy_tree(entry.path, target)
            elif entry.name != "wineserver":
                shutil.copy2(entry.path, target)

    # Shared with every other copy, exclusive to the script's updates.
    with open(source + ".lock", "a") as lock:
        fcntl.flock(lock, fcntl.LOCK_SH)
        copy_tree(source, destination)
    # Edits are (key, value name, string data), written as one registry
    # file, since each Wine process costs its start-up.
    if registry_edits:
        lines = ["Windows Registry Editor Version 5.00", ""]
        for key, name, data in registry_edits:
            data = data.replace("\\", "\\\\").replace('"', '\\"')
            lines += ["[%s]" % key.replace("HKCU", "HKEY_CURRENT_USER"), '"%s"="%s"' % (name, data), ""]
        reg_file = destination + ".reg"
        with open(reg_file, "w", encoding="utf-16") as out:
            out.write("\r\n".join(lines) + "\r\n")
        env = wine_env(destination, dict(locale_env or {}, DISPLAY=""))
        subprocess.run(["wine", "reg", "import", reg_file], check=True, capture_output=True, env=env)
        subprocess.run(["wineserver", "-w"], env=env, check=False)
    return destination


def wine_env(prefix, extra=None):
    env = _env({"WINEPREFIX": prefix, "WINEARCH": "win64", "WINEDEBUG": "-all",
                "WINEDLLOVERRIDES": "mscoree,mshtml="})
    env.update(extra or {})
    return env


def ensure_locale(name):
    """Makes the glibc locale NAME (e.g. es_ES.UTF-8) in the build tree's own
    folder, so nothing in /etc changes; returns the folder for LOCPATH."""
    folder = config["locales"]
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, ".lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        target = os.path.join(folder, name)
        if not os.path.exists(os.path.join(target, "LC_NUMERIC")):
            language = name.split(".")[0]
            subprocess.run(["localedef", "-i", language, "-f", "UTF-8", target], check=False,
                           capture_output=True)
            if not os.path.exists(os.path.join(target, "LC_NUMERIC")):
                raise RuntimeError("localedef could not make " + name)
    return folder


class Driver:
    """The serving fw-driver.exe: one JSON answer per command line."""

    # Long enough for the slowest command (a wait-ready), short enough that
    # a hung application fails its test instead of stalling the run.
    ANSWER_TIMEOUT = 60

    def __init__(self, env):
        self.process = subprocess.Popen(["wine", config["driver"], "serve"], env=env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                        preexec_fn=_die_with_parent)

    def __call__(self, *words):
        line = " ".join(json.dumps(w, ensure_ascii=True) if isinstance(w, str) and (" " in w or not w.isascii() or
                                                                                   w == "" or not w.isprintable())
                        else str(w) for w in words)
        self.process.stdin.write((line + "\n").encode())
        self.process.stdin.flush()
        if not select.select([self.process.stdout], [], [], self.ANSWER_TIMEOUT)[0]:
            raise RuntimeError("the driver gave no answer to: " + line)
        answer = self.process.stdout.readline()
        if not answer:
            raise RuntimeError("the driver ended")
        result = json.loads(answer)
        if isinstance(result, dict) and set(result) == {"error"}:
            raise RuntimeError("driver: %s (%s)" % (result["error"], line))
        return result

    def close(self):
        if self.process.poll() is None:
            try:
                self.process.stdin.write(b"quit\n")
                self.process.stdin.flush()
                self.process.wait(timeout=10)
            except (OSError, subprocess.TimeoutExpired):
                self.process.kill()
                self.process.wait()


def alive(process):
    """Exited Wine processes can linger as zombies, so liveness is read from
    the process state rather than from a signal test."""
    if process.poll() is not None:
        return False
    state = subprocess.run(["ps", "-o", "stat=", "-p", str(process.pid)], capture_output=True, text=True).stdout
    return state.strip() != "" and not state.strip().startswith("Z")


class Sandbox:
    """One private display, prefix copy and launch of Fernwhistle.exe, with a
    driver beside it. Tests of one group share it to keep the run short."""

    def __init__(self, name, locale_env=None, registry_edits=()):
        self.name = name
        self.dir = os.path.join(config["work"], name)
        os.makedirs(self.dir, exist_ok=True)
        self.app = None
        self.driver = None
        self.prefix = os.path.join(self.dir, "prefix")
        self.display, self.xvfb = start_display()
        try:
            extra = dict(locale_env or {"LANG": "en_US.UTF-8", "LC_ALL": "en_US.UTF-8"})
            for locale_name in {v for k, v in extra.items() if k.startswith("LC_") or k == "LANG"}:
                extra["LOCPATH"] = ensure_locale(locale_name)
            copy_prefix(self.prefix, registry_edits, extra)
            extra["DISPLAY"] = self.display
            self.env = wine_env(self.prefix, extra)
        except Exception:
            self.xvfb and self.xvfb.terminate()
            raise

    def launch(self):
        # The driver answers once before the application starts, so that the
        # prefix's server and desktop exist by then: two processes that race
        # to start them can leave the application without a desktop to
        # create its window on (it then exits with 1).
        if self.driver is None:
            self.driver = Driver(self.env)
        self.driver("exists")
        self.app = self.start_app()
        if not self.driver("wait-ready", 30000):
            shot = self.screenshot(os.path.join(self.dir, "not-ready.png"))
            raise RuntimeError("Fernwhistle did not show its first comparison (exit code: %s, window: %s, "
                               "screen: %s)" % (self.app.poll(), self.driver("exists"), shot))
        return self.app

    def start_app(self):
        return subprocess.Popen(["wine", config["exe"]], env=self.env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, cwd=self.dir, preexec_fn=_die_with_parent)

    def wait_exit(self, process=None, timeout=20):
        process = process or self.app
        return process.wait(timeout=timeout)

    def close(self):
        if self.app and self.driver and alive(self.app):
            try:
                self.driver("post", 0, "WM_COMMAND", 111, 0)
            except RuntimeError:
                pass
        if self.driver:
            self.driver.close()
        if self.app and self.app.poll() is None:
            try:
                self.app.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.app.kill()
                self.app.wait()
        subprocess.run(["wineserver", "-k"], env=self.env, check=False, capture_output=True)
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait()
        shutil.rmtree(self.prefix, ignore_errors=True)


    def x(self, *args, check=True, timeout=60):
        return subprocess.run(list(args), env=_env({"DISPLAY": self.display}), check=check, capture_output=True,
                              text=True, timeout=timeout).stdout

    def client_to_x(self, x, y):
        """Screen coordinates of the virtual desktop are those of its X window,
        which without a window manager sits at the root's origin."""
        ox, oy = self.driver("window")["origin"]
        return ox + x, oy + y

    def click(self, x, y, button=1):
        sx, sy = self.client_to_x(x, y)
        self.x("xdotool", "mousemove", str(sx), str(sy), "click", str(button))

    def click_screen(self, sx, sy, button=1):
        self.x("xdotool", "mousemove", str(sx), str(sy), "click", str(button))

    def type_text(self, text):
        self.x("xdotool", "type", "--delay", "40", text)

    def keys(self, *names):
        self.x("xdotool", "key", "--delay", "40", *names)

    def x_clipboard(self, target=None):
        """The X clipboard's text, or its TARGET ("TARGETS", "text/html"),
        or None when its owner did not answer. xclip waits without end for
        an owner that never answers a request, which was seen on a loaded
        two-core machine; None lets settle() ask again instead of the test
        hanging."""
        chosen = ["-t", target] if target else []
        try:
            return self.x("xclip", "-o", "-selection", "clipboard", *chosen, check=False, timeout=5)
        except subprocess.TimeoutExpired:
            return None

    def screenshot(self, path):
        self.x("import", "-window", "root", path)
        return path

    def pixels(self, path, region=None):
        """The screenshot, or its REGION (x, y, width, height), as rows of
        (r, g, b), read through ImageMagick's plain PPM so nothing beyond the
        standard library is needed."""
        crop = ["-crop", "%dx%d+%d+%d" % (region[2], region[3], region[0], region[1]), "+repage"] if region else []
        data = subprocess.run(["convert", path] + crop + ["-compress", "none", "ppm:-"], check=True,
                              capture_output=True).stdout.split()
        width, height = int(data[1]), int(data[2])
        values = list(map(int, data[4:]))
        return [[tuple(values[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)]
                for y in range(height)]


def settle(check, timeout=10.0, interval=0.05):
    """Polls CHECK until it returns a true value; returns the last value."""
    deadline = time.monotonic() + timeout
    value = check()
    while not value and time.monotonic() < deadline:
        time.sleep(interval)
        value = check()
    return value


BAND_LOWER_BOUNDS = [1, 25000, 50000, 75000, 100000, 200000]

_tables = {}


def record(year, state, zip_number, band):
    """All stored integers of one record as {code: value} in catalogue order,
    or None when the table has no such record."""
    if year not in _tables:
        if year == config.get("test_year"):
            _tables[year] = soi_table_format.Table(config["test_year_table"], year, catalogue(year))
        else:
            _tables[year] = soi_table_format.Table(os.path.join(config["tables"], "soi%d.bin" % year), year)
    return _tables[year].record(state, zip_number, band)


def built_in_years():
    """The years the table step made tables for, oldest first."""
    return [int(year["year"]) for year in tax_year_lines.of_file(os.path.join(config["tables"], "tax-years.txt"))]


def origin(year):
    """Where YEAR's table in the executable comes from: "published",
    "published, unverified" or "stand-in". The three-years build's test year
    is a stand-in; a test build that takes its tables for others says so
    (config "origins"); the built-in years are what their record says, a
    table converted from a file published for the year only when the
    file's SHA-256 is the one the years list gives."""
    if year == config.get("test_year"):
        return "stand-in"
    if year in config.get("origins", {}):
        return config["origins"][year]
    with open(os.path.join(config["tables"], "table-source.txt")) as source:
        lines = [line.rstrip("\n").split("\t") for line in source]
    if lines[0] != ["published"] and lines[0] != ["published, unverified"]:
        return "stand-in"
    published_sha256 = {int(listed["year"]): listed["published-sha256"]
                        for listed in tax_year_lines.of_file(os.path.join(config["tables"], "tax-years.txt"))}
    for fields in lines[1:]:
        if fields[0] == "source" and int(fields[1]) == year:
            return "published" if fields[4] == published_sha256[year] else "published, unverified"
    return lines[0][0]


def stand_in(year):
    return origin(year) == "stand-in"


def catalogue(year):
    """The year's (code, description) pairs in catalogue order. The
    three-years build's test year has the latest built-in year's catalogue
    with one code replaced."""
    if year == config.get("test_year"):
        replaced, new = config["test_year_codes"]
        return [(new if code == replaced else code, description)
                for code, description in soi_table_format.catalogue(built_in_years()[-1])]
    return soi_table_format.catalogue(year)


def catalogue_codes(year):
    return [code for code, _ in catalogue(year)]


# Separators by formatting locale; grouping is always by threes.
SEPARATORS = {"en-US": (",", "."), "de-DE": (".", ","), "es-ES": (".", ",")}
MINUS = "\u2212"
DASH = "\u2014"
EN_DASH = "\u2013"


def format_number(value, decimals, locale="en-US"):
    thousands, decimal = SEPARATORS[locale]
    text = "%.*f" % (decimals, value)
    sign = ""
    if text.startswith("-"):
        sign, text = "-", text[1:]
    whole, _, fraction = text.partition(".")
    groups = []
    while len(whole) > 3:
        groups.insert(0, whole[-3:])
        whole = whole[:-3]
    groups.insert(0, whole)
    result = sign + thousands.join(groups)
    return result + (decimal + fraction if decimals else "")


measure_value = soi_table_format.measure_value


def format_cell(value, code, locale="en-US"):
    if value is None:
        return DASH
    decimals = 2 if code is None else 0
    if code is None or code.startswith("A"):
        if value < 0:
            return MINUS + "$" + format_number(-value, decimals, locale)
        return "$" + format_number(value, decimals, locale)
    return format_number(value, decimals, locale)


def band_label(band, locale="en-US"):
    low = format_number(BAND_LOWER_BOUNDS[band - 1], 0, locale)
    if band == 6:
        return low + "+"
    return low + " " + EN_DASH + " " + format_number(BAND_LOWER_BOUNDS[band] - 1, 0, locale)


def expected_values(year, place_a, place_b, code=None):
    """Six (A, B, B - A) of values or None for places given as (state, zip
    number), and whether the comparison succeeds (each place has a record
    somewhere)."""
    values = []
    found_a = found_b = False
    for band in range(1, 7):
        rec_a = record(year, place_a[0], place_a[1], band)
        rec_b = record(year, place_b[0], place_b[1], band)
        found_a |= rec_a is not None
        found_b |= rec_b is not None
        a = measure_value(rec_a, code)
        b = measure_value(rec_b, code)
        values.append((a, b, b - a if a is not None and b is not None else None))
    return values, found_a and found_b


def expected_rows(year, place_a, place_b, code=None, locale="en-US"):
    """Six rows of four cells for places given as (state, zip number), and
    whether the comparison succeeds."""
    values, found = expected_values(year, place_a, place_b, code)
    return [[band_label(band, locale)] + [format_cell(value, code, locale) for value in band_values]
            for band, band_values in enumerate(values, 1)], found
