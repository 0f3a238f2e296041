"""Faults, a long run and the security properties of the real Fernwhistle.exe
under Wine, on the end-to-end harness (tests/e2e). Each test class is one
group with its own display, prefix copy and launch; CTest runs the groups as
separate tests.

    python3 test_reliability.py --exe EXE --driver DRIVER
        --tables DIR --work DIR --locales DIR --objdump TOOL GROUP
"""

import argparse
import os
import re
import subprocess
import sys
import time
import unittest

sys.dont_write_bytecode = True   # the imported harness leaves no cache in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "e2e"))
import fw_e2e as e2e  # noqa: E402
import test_fernwhistle as app  # noqa: E402
from fw_e2e import settle  # noqa: E402
from test_fernwhistle import COPY, EN, LIST, MEASURE, STATE_A, STATE_B, STATUS, YEAR, ZIP_B  # noqa: E402

config = {}


def memory_kb(pid, field):
    """A field of /proc/PID/status in kB (VmRSS, RssAnon ...)."""
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise RuntimeError("no %s for process %d" % (field, pid))


def wineserver_pid(prefix):
    """The wineserver that serves PREFIX, found by the prefix in its
    environment (it inherits the one of the first Wine process)."""
    wanted = ("WINEPREFIX=" + prefix).encode()
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/comm" % entry) as comm:
                if not comm.read().startswith("wineserver"):
                    continue
            with open("/proc/%s/environ" % entry, "rb") as environ:
                if wanted in environ.read().split(b"\0"):
                    return int(entry)
        except OSError:
            continue
    raise RuntimeError("no wineserver for " + prefix)


def trace_lines(path, pid, start=0, end=None):
    """The lines that process PID (Wine's numbering) wrote between two
    offsets of a trace made with the +pid flag, without their prefix."""
    with open(path, "rb") as trace:
        trace.seek(start)
        data = trace.read(-1 if end is None else end - start).decode("utf-8", "replace")
    for line in data.splitlines():
        owner, _, rest = line.partition(":")
        if rest and re.fullmatch(r"[0-9a-f]+", owner) and int(owner, 16) == pid:
            yield rest.partition(":")[2]


GDI_LINE = re.compile(r"^trace:gdi:(?:alloc|free)_gdi_handle (allocated|freed) NTGDI_OBJ_(\w+) \S+ (\d+)/")


def gdi_segment(path, start, end, pid):
    """Objects created and deleted between two offsets of a +gdi trace, by
    type, and the count alive at the end."""
    created, deleted, live = {}, {}, None
    for line in trace_lines(path, pid, start, end):
        m = GDI_LINE.match(line)
        if m:
            counts = created if m.group(1) == "allocated" else deleted
            counts[m.group(2)] = counts.get(m.group(2), 0) + 1
            live = int(m.group(3))
    return created, deleted, live


BLOCK_LINE = re.compile(r"^trace:globalmem:(?:Global|Local)(Alloc return handle|Free handle) ([0-9A-Fa-f]+)")


def global_blocks(path, start, end, pid):
    """Handles of the global memory blocks allocated, and those freed, in a
    stretch of a +globalmem trace."""
    allocated, freed = [], []
    for line in trace_lines(path, pid, start, end):
        m = BLOCK_LINE.match(line)
        if m:
            (allocated if m.group(1).startswith("Alloc") else freed).append(int(m.group(2), 16))
    return allocated, freed


class Instrumented(e2e.Sandbox):
    """A sandbox that launches a given build of the application and, when
    given trace channels, has it write Wine's debug trace to a file."""

    def __init__(self, name, channels=None):
        super().__init__(name)
        self.exe = e2e.config["exe"]
        self.trace_path = os.path.join(self.dir, "trace.log")
        self.app_env = dict(self.env, WINEDEBUG=channels) if channels else self.env
        self.traced = channels is not None

    def start_app(self):
        output = open(self.trace_path, "wb") if self.traced else subprocess.DEVNULL
        process = subprocess.Popen(["wine", self.exe], env=self.app_env, stdout=subprocess.DEVNULL, stderr=output,
                                   cwd=self.dir)
        if self.traced:
            output.close()
        return process

    def trace_size(self):
        return os.path.getsize(self.trace_path)


UNAVAILABLE = "The selected data table is unavailable."


class Faults(app.Group):
    """Runs with Wine's trace of global memory, which shows every block the
    copy allocates and frees."""

    LEAK_MARGIN_KB = 192

    @classmethod
    def make_box(cls):
        return Instrumented(cls.__name__, "+pid,+globalmem")

    def anon(self):
        self.d("send", 0, "WM_NULL", 0, 0)
        return memory_kb(self.box.app.pid, "RssAnon")

    def test_copy_while_another_program_holds_the_clipboard(self):
        self.reset()
        d = self.d
        d("clip-set", "kept\r\n")
        pid = d("window")["pid"]
        self.assertTrue(d("clip-open"))
        try:
            for _ in range(20):
                d("click", COPY)
            before = self.anon()
            start = self.box.trace_size()
            for _ in range(400):
                d("click", COPY)
            after = self.anon()
            allocated, freed = global_blocks(self.box.trace_path, start, self.box.trace_size(), pid)
            self.assertEqual(d("text", STATUS), EN["copy failed"])
        finally:
            d("clip-close")
        print("\nfaults: 400 refused copies: %d blocks allocated, %d freed; application anon %d -> %d kB"
              % (len(allocated), len(freed), before, after))
        self.assertEqual(d("clip")["text"], "kept\r\n", "the clipboard keeps what it held")
        self.assertEqual(len(allocated), 800, "two blocks per copy, the text and its HTML")
        self.assertEqual(sorted(allocated), sorted(freed), "every block of a refused copy is freed once")
        self.assertLessEqual(after - before, self.LEAK_MARGIN_KB, "refused copies leak memory")
        d("click", COPY)
        self.assertEqual(d("text", STATUS), EN["copied"])
        self.assertEqual(d("clip")["text"][:11], "Fernwhistle")

    def test_taskbar_created_again_and_again_while_the_icon_exists(self):
        self.reset()
        server = wineserver_pid(self.box.prefix)
        for hidden in (True, False):
            with self.subTest(hidden=hidden):
                if hidden:
                    self.d("send", 0, "WM_CLOSE", 0, 0)
                    self.assertTrue(settle(lambda: not self.visible()))
                for _ in range(50):
                    self.d("send", 0, "TaskbarCreated", 0, 0)
                before = memory_kb(server, "VmRSS"), self.anon()
                for _ in range(150):
                    self.d("send", 0, "TaskbarCreated", 0, 0)
                after = memory_kb(server, "VmRSS"), self.anon()
                print("\nfaults: 150 more taskbar-created messages (hidden=%s): wineserver %d -> %d kB, "
                      "application anon %d -> %d kB" % (hidden, before[0], after[0], before[1], after[1]))
                self.assertEqual(self.visible(), not hidden, "the window keeps its state")
                self.assertTrue(self.d("tray-icon"), "the icon is there")
                self.assertLessEqual(after[0] - before[0], 256)
                self.assertLessEqual(after[1] - before[1], self.LEAK_MARGIN_KB)
                # The icon still counts: a close request hides, the icon restores.
                self.d("send", 0, "WM_CLOSE", 0, 0)
                self.assertTrue(settle(lambda: not self.visible()))
                self.assertTrue(e2e.alive(self.box.app))
                self.d("send", 0, "WM_TRAYNOTIFY", 1, "WM_LBUTTONUP")
                self.assertTrue(settle(self.visible))

    def test_settings_changes_while_typing(self):
        self.reset()
        zip_text = app.texas_zip(2023)
        self.focus_zip(ZIP_B)
        for digit in zip_text:
            self.d("post", 0, "WM_SETTINGCHANGE", 0, 0)
            self.box.type_text(digit)
            self.d("post", 0, "WM_SETTINGCHANGE", 0, 0)
        self.assertEqual(self.wait_text(ZIP_B, zip_text), zip_text, "every typed digit lands, in order")
        self.d("send", 0, "WM_SETTINGCHANGE", 0, 0)
        self.assertEqual(self.focus(), ZIP_B, "the focus stays in the field")
        self.assert_comparison(2023, ("CA", 0), ("TX", int(zip_text)), ("California", "TX " + zip_text))
        self.reset()


def variant_exe(name):
    return os.path.join(os.path.dirname(e2e.config["exe"]), "Fernwhistle-%s.exe" % name)


class UnavailableTable(app.Group):
    """Build variants whose 2022 table is no whole number of records, or whose
    2023 table is missing: that year says so, the other year still works."""

    VARIANTS = [("wrong-size-2022", 0, 1, 2023), ("missing-2023", 1, 0, 2022)]

    @classmethod
    def setUpClass(cls):
        cls.box = Instrumented(cls.__name__)
        cls.d = cls.box.driver = e2e.Driver(cls.box.env)

    def test_the_broken_year_says_so_and_the_other_works(self):
        for variant, broken, working, working_year in self.VARIANTS:
            with self.subTest(variant=variant):
                self.box.exe = variant_exe(variant)
                self.box.launch()
                for year_index in (broken, working, broken):
                    self.d("select", YEAR, year_index)
                    if year_index == broken:
                        self.assertEqual(self.d("text", STATUS), UNAVAILABLE)
                        self.assertEqual(self.list_view()["rows"], [])
                        self.assertFalse(self.d("control", COPY)["enabled"])
                    else:
                        self.assert_comparison(working_year, ("CA", 0), ("TX", 0), ("California", "Texas"))
                        self.assertEqual(self.d("text", STATUS), EN["success"])
                self.d("post", 0, "WM_COMMAND", app.EXIT, 0)
                self.assertEqual(self.box.wait_exit(), 0)


# Places of the cycle: statewide, ZIPs with and without records, a ZIP of
# another state and texts that are no ZIP at all.
SOAK_ZIPS = ["", "75001", "77002", "78701", "90210", "10001", "99998", "00001", "123", "7a", "60601", "33101"]


def soak_cycle(d, cycle):
    """About a hundred refreshes: ZIP edits through an invalid prefix to the
    full text, measures, years and states changing, copies and settings
    changes. Returns the number of operations."""
    operations = 0
    for i, zip_text in enumerate(SOAK_ZIPS):
        for text in (zip_text[:3], zip_text):
            d("settext", ZIP_B, text)
            operations += 1
        d("select", YEAR, (i + cycle) % 2)
        d("select", MEASURE, (i * 37 + cycle) % 162)
        d("select", STATE_A, (i * 7 + cycle) % 51)
        d("select", STATE_B, app.TEXAS if i % 2 else (i * 11) % 51)
        d("click", COPY)
        operations += 5
        if i % 3 == 0:
            d("send", 0, "WM_SETTINGCHANGE", 0, 0)
            operations += 1
    return operations


class Soak(unittest.TestCase):
    CYCLES = 30           # about 2,600 operations and 2,300 refreshes on one window
    WARM_UP = 4           # cycles before the baseline: caches settle
    RSS_MARGIN_KB = 1024
    WINESERVER_MARGIN_KB = 512

    def test_memory_stays_flat_over_thousands_of_refreshes(self):
        box = e2e.Sandbox("Soak")
        try:
            box.launch()
            d = box.driver
            server = wineserver_pid(box.prefix)
            samples = []
            operations = 0
            started = time.monotonic()
            for cycle in range(self.CYCLES):
                operations += soak_cycle(d, cycle)
                d("send", 0, "WM_NULL", 0, 0)
                samples.append((operations, memory_kb(box.app.pid, "RssAnon"),
                                memory_kb(box.app.pid, "VmRSS"), memory_kb(server, "VmRSS")))
            elapsed = time.monotonic() - started
            self.assertTrue(e2e.alive(box.app))
            # After all that, the first comparison again, to the cell.
            d("settext", ZIP_B, "")
            for combo, index in ((STATE_A, app.CALIFORNIA), (STATE_B, app.TEXAS), (YEAR, 1), (MEASURE, 0)):
                d("select", combo, index)
            rows, _ = e2e.expected_rows(2023, ("CA", 0), ("TX", 0))
            self.assertEqual(d("list", LIST)["rows"], rows)
            self.assertEqual(d("text", STATUS), EN["success"])
        finally:
            box.close()
        base = samples[self.WARM_UP - 1]
        last = samples[-1]
        print("\nsoak: %d operations in %.1f s" % (operations, elapsed))
        print("soak: after op    app anon kB   app rss kB (with table pages)   wineserver kB")
        for s in samples[self.WARM_UP - 1::5] + [last]:
            print("soak: %8d %13d %31d %15d" % s)
        print("soak: growth after warm-up: app anon %+d kB, app rss %+d kB, wineserver %+d kB"
              % (last[1] - base[1], last[2] - base[2], last[3] - base[3]))
        self.assertLessEqual(last[1] - base[1], self.RSS_MARGIN_KB, "the application's memory grows")
        self.assertLessEqual(last[3] - base[3], self.WINESERVER_MARGIN_KB, "the wineserver's memory grows")


class SoakGdi(unittest.TestCase):
    """GetGuiResources is a stub under Wine; its trace of GDI handles shows
    every object the process creates and deletes, and how many are alive."""

    GDI_MARGIN = 4

    def test_gdi_objects_balance(self):
        box = Instrumented("SoakGdi", "+pid,+gdi")
        try:
            box.launch()
            d = box.driver
            pid = d("window")["pid"]
            soak_cycle(d, 0)
            d("send", 0, "WM_NULL", 0, 0)
            marks = [box.trace_size()]
            for cycle in range(1, 4):
                soak_cycle(d, cycle)
                d("send", 0, "WM_NULL", 0, 0)
                time.sleep(0.5)   # paints that the last changes queued
                marks.append(box.trace_size())
        finally:
            box.close()
        lives = []
        print()
        for n, (start, end) in enumerate(zip(marks, marks[1:]), 1):
            created, deleted, live = gdi_segment(box.trace_path, start, end, pid)
            lives.append(live)
            print("gdi: cycle %d: live objects %s; created/deleted %s" % (
                n, live, ", ".join("%s %d/%d" % (t.lower(), created.get(t, 0), deleted.get(t, 0))
                                   for t in sorted(set(created) | set(deleted)))))
            self.assertGreater(sum(created.values()), 0, "the trace shows no GDI work in cycle %d" % n)
        self.assertLessEqual(max(lives) - min(lives), self.GDI_MARGIN, "GDI objects accumulate: %s" % lives)


ALLOWED_IMPORTS = {"kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "shell32.dll", "msvcrt.dll"}
SUBCLASS_ORDINALS = {410, 412, 413}   # SetWindowSubclass, RemoveWindowSubclass, DefSubclassProc

# Calls that would read or write a file, a registry key, an environment
# variable or the command line, or load a library.
FORBIDDEN = re.compile(r"(CreateFile|OpenFile|ReadFile|WriteFile|DeleteFile|MoveFile|CopyFile|FindFirstFile|"
                       r"FileAttributes|CreateDirectory|PrivateProfile|^Reg[A-Z]|^NtCreateKey|^NtOpenKey|"
                       r"EnvironmentVariable|EnvironmentStrings|GetCommandLine|CommandLineToArgv|"
                       r"^_?w?fopen$|^_w?open$|^_?w?getenv|^_w?putenv|^_read$|^_close$|^_wcmdln$|^__winitenv$|"
                       r"^__w?getmainargs$|CreateProcess|ShellExecute|LoadLibrary|LdrLoadDll|SHGetFolderPath)")

# Imported by the static C runtime and thread library, not by the
# application's code: the start-up builds argv and envp from the command
# line and environment (nothing reads them); _read, _close and LoadLibraryW
# are on paths the application never takes, as the traced run shows.
RUNTIME_IMPORTS = {"__wgetmainargs", "_wcmdln", "__winitenv", "_read", "_close", "LoadLibraryW"}
RUNTIME_START_UP_CALLS = {"__wgetmainargs"}

# Before SetDefaultDllDirectories only the C runtime's start-up runs: its
# locks, exception handlers, argument block and static constructors.
START_UP = {"RtlInitializeCriticalSection", "RtlAddVectoredExceptionHandler", "GetStartupInfoW", "_initterm",
            "__set_app_type", "__wgetmainargs", "SetUnhandledExceptionFilter", "malloc", "calloc", "memcpy",
            "memset", "_onexit"}


def imports(exe):
    """{dll: (names, ordinals)} from the import table, read with objdump."""
    out = subprocess.run([config["objdump"], "-p", exe], check=True, capture_output=True, text=True).stdout
    table, dll = {}, None
    for line in out.splitlines():
        m = re.match(r"\s*DLL Name: (\S+)", line)
        if m:
            dll = m.group(1).lower()
            table.setdefault(dll, (set(), set()))
            continue
        if dll is None:
            continue
        m = re.match(r"\s*([0-9a-f]+)\s+([0-9a-f]+)\s+(\S+)$", line)
        if m and m.group(3) == "<none>":
            table[dll][1].add(int(m.group(2), 16))
        elif m:
            table[dll][0].add(m.group(3))
        elif not line.strip():
            dll = None
    return table


def image_range(exe):
    out = subprocess.run([config["objdump"], "-p", exe], check=True, capture_output=True, text=True).stdout
    base = int(re.search(r"ImageBase\s+([0-9a-f]+)", out).group(1), 16)
    return base, base + int(re.search(r"SizeOfImage\s+([0-9a-f]+)", out).group(1), 16)


RELAY_CALL = re.compile(r"^Call ([\w.]+?)\.(\w+)\((.*)\) ret=([0-9a-f]+)$")


def own_calls(path, pid, image):
    """(dll, function, arguments) of every call that code of the executable's
    image made, in order, from a +relay trace."""
    calls = []
    for line in trace_lines(path, pid):
        m = RELAY_CALL.match(line)
        if m and image[0] <= int(m.group(4), 16) < image[1]:
            calls.append((m.group(1).lower(), m.group(2), m.group(3)))
    return calls


def tree(root, skip=()):
    """Every path under ROOT with its kind and content digest."""
    import hashlib
    out = {}
    for directory, dirs, files in os.walk(root):
        dirs[:] = [x for x in dirs if os.path.join(directory, x) not in skip]
        for name in dirs + files:
            path = os.path.join(directory, name)
            if path in skip:
                continue
            rel = os.path.relpath(path, root)
            if os.path.islink(path):
                out[rel] = ("link", os.readlink(path))
            elif os.path.isdir(path):
                out[rel] = ("dir",)
            else:
                digest = hashlib.sha1()
                with open(path, "rb") as f:
                    for block in iter(lambda: f.read(1 << 20), b""):
                        digest.update(block)
                out[rel] = ("file", digest.hexdigest())
    return out


REGISTRY_FILES = ["system.reg", "user.reg", "userdef.reg"]

# What Wine itself writes to the registry on every start, whoever runs: the
# time stamps of the keys it touches, and under the display adapter's class
# key and the monitors' device keys what its display driver and desktop
# register (driver date, device link, the work area).
WINE_REGISTRY_STAMPS = [re.compile(r"^(\[.*\]) \d+$"), re.compile(r"^#time=")]
WINE_OWN_KEYS = ["System\\\\CurrentControlSet\\\\Control\\\\Class\\\\{4D36E968-E325-11CE-BFC1-08002BE10318}",
                 "System\\\\CurrentControlSet\\\\Enum\\\\DISPLAY\\\\"]


def registry_content(path):
    """The keys and values of a Wine registry file, without Wine's own
    stamps and keys; {key: [lines]}."""
    keys, key = {}, None
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            if WINE_REGISTRY_STAMPS[1].match(line):
                continue
            m = WINE_REGISTRY_STAMPS[0].match(line)
            if m:
                key = m.group(1)[1:-1]
                if any(key.startswith(own) for own in WINE_OWN_KEYS):
                    key = None
                else:
                    keys[key] = []
                continue
            if key is not None and line:
                keys[key].append(line)
    return keys


class Security(unittest.TestCase):
    """One traced run of the application in a fresh prefix copy: the calls its
    code makes (Wine's relay trace, filtered to return addresses inside the
    executable) and the prefix and working folder before and after."""

    @classmethod
    def setUpClass(cls):
        cls.exe = e2e.config["exe"]
        cls.box = Instrumented(cls.__name__, "+pid,+relay")
        s = cls.box
        # Wine itself writes fonts, code page and regional keys the first time
        # a prefix meets a display and a locale; one run of the driver alone
        # lets it do so before the snapshot, so that only the application's
        # own run is compared.
        warm_up = e2e.Driver(s.env)
        warm_up("exists")
        warm_up.close()
        subprocess.run(["wineserver", "-w"], env=s.env, check=False)
        skip = {s.prefix, s.trace_path}
        cls.before = tree(s.prefix), tree(s.dir, skip)
        cls.registry_before = {f: registry_content(os.path.join(s.prefix, f)) for f in REGISTRY_FILES}
        try:
            s.launch()
            d = s.driver
            cls.pid = d("window")["pid"]
            d("settext", ZIP_B, app.texas_zip(2023))
            d("select", YEAR, 0)
            d("select", MEASURE, 5)
            d("click", COPY)
            d("send", 0, "WM_SETTINGCHANGE", 0, 0)
            d("send", 0, "WM_CLOSE", 0, 0)
            d("send", 0, "WM_TRAYNOTIFY", 1, "WM_LBUTTONUP")
            d("post", 0, "WM_COMMAND", app.EXIT, 0)
            cls.exit_code = s.wait_exit()
            d.close()
            s.driver = None
            subprocess.run(["wineserver", "-w"], env=s.env, check=False)
            cls.after = tree(s.prefix), tree(s.dir, skip)
            cls.registry_after = {f: registry_content(os.path.join(s.prefix, f)) for f in REGISTRY_FILES}
            cls.calls = own_calls(s.trace_path, cls.pid, image_range(cls.exe))
        finally:
            s.close()

    def test_import_table(self):
        table = imports(self.exe)
        self.assertEqual(set(table), ALLOWED_IMPORTS)
        names, ordinals = table["comctl32.dll"]
        self.assertEqual(ordinals, SUBCLASS_ORDINALS)
        self.assertEqual(names, {"InitCommonControlsEx"})
        for dll, (names, ordinals) in table.items():
            if dll != "comctl32.dll":
                self.assertEqual(ordinals, set(), dll)
            unexpected = {n for n in names if FORBIDDEN.search(n)} - RUNTIME_IMPORTS
            self.assertEqual(unexpected, set(), "%s imports file, registry, environment or loading calls" % dll)

    def test_library_loading_is_restricted_before_anything_else(self):
        self.assertEqual(self.exit_code, 0)
        names = [name for _, name, _ in self.calls]
        self.assertIn("SetDefaultDllDirectories", names)
        first = names.index("SetDefaultDllDirectories")
        self.assertEqual(self.calls[first][2], "00000800", "LOAD_LIBRARY_SEARCH_SYSTEM32")
        self.assertEqual(set(names[:first]) - START_UP, set(), "calls before the restriction")
        print("\nsecurity: %d calls of the executable's code; %d C runtime start-up calls before "
              "SetDefaultDllDirectories(0x800): %s" % (len(names), first, " ".join(sorted(set(names[:first])))))

    def test_no_file_registry_environment_or_command_line(self):
        touched = sorted({"%s.%s" % (dll, name) for dll, name, _ in self.calls if FORBIDDEN.search(name)
                          and name not in RUNTIME_START_UP_CALLS})
        self.assertEqual(touched, [], "the executable's code reads or writes outside its window")
        self.assertEqual(self.diff(self.before[1], self.after[1]), [], "the working folder changed")
        changed = [p for p in self.diff(self.before[0], self.after[0]) if p not in REGISTRY_FILES]
        self.assertEqual(changed, [], "files in the prefix changed")
        for name in REGISTRY_FILES:
            with self.subTest(registry=name):
                before, after = self.registry_before[name], self.registry_after[name]
                keys = sorted(k for k in set(before) | set(after) if before.get(k) != after.get(k))
                self.assertEqual(keys, [], "registry keys changed beyond Wine's own stamps")
        print("\nsecurity: prefix and working folder unchanged apart from Wine's registry time stamps and "
              "its display adapter and monitor keys")

    @staticmethod
    def diff(before, after):
        return sorted(p for p in set(before) | set(after) if before.get(p) != after.get(p))


GROUPS = {cls.__name__: cls for cls in (Faults, UnavailableTable, Soak, SoakGdi, Security)}


def main():
    parser = argparse.ArgumentParser()
    for name in ("exe", "driver", "tables", "work", "locales", "source"):
        parser.add_argument("--" + name, required=name != "source")
    parser.add_argument("--objdump")
    parser.add_argument("--display")
    parser.add_argument("group", choices=sorted(GROUPS))
    args = parser.parse_args()
    e2e.config.update(exe=args.exe, driver=args.driver, tables=args.tables,
                      work=os.path.abspath(args.work), locales=args.locales, display=args.display,
                      source=args.source or os.path.dirname(os.path.dirname(HERE)))
    config.update(objdump=args.objdump)
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(GROUPS[args.group])
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
