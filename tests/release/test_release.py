"""The release as a user gets it, made by tools/release.sh from this tree's
builds: what the archives hold and the commit they name, the table tool from
the unpacked tarball, the refusals of stand-in tables without --stand-in and
of a tree with uncommitted changes, and the same bytes from a second clone of
the sources in another folder, built there at another time. The Make group
makes the release that the others read (a CTest fixture); the end-to-end
Startup group starts the released executable.

    python3 test_release.py --source DIR --out DIR GROUP
"""

import argparse
import hashlib
import os
import shutil
import subprocess
import sys
import tarfile
import tempfile
import time
import unittest
import zipfile
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
import tax_year_lines  # noqa: E402
import version_block  # noqa: E402

config = {}

YEARS_FILE = "tax-years.txt"
RECORD_FILE = "table-source.txt"
# README.txt's first line for tables that are not the verified published files.
WARNINGS = {
    "synthetic": "THE FIGURES OF THIS BUILD ARE NOT IRS STATISTICS: it embeds synthetic stand-in tables, for testing.",
    "published, unverified": "THE FIGURES OF THIS BUILD ARE NOT CONFIRMED IRS STATISTICS: files it was built from "
                             "did not match the IRS's published SHA-256.",
}


def source_path(*parts):
    return os.path.join(config["source"], *parts)


def release_env(epoch=None):
    """The environment of a release run: none of the project's variables, as
    on a fresh clone, and no more build jobs than the tests may take."""
    env = {name: value for name, value in os.environ.items()
           if not name.startswith("FW_") and name != "SOURCE_DATE_EPOCH"}
    env["CMAKE_BUILD_PARALLEL_LEVEL"] = str(min(os.cpu_count() or 2, 6))
    if epoch is not None:
        env["SOURCE_DATE_EPOCH"] = str(epoch)
    return env


def run_release(folder, *args, epoch=None, env=None):
    return subprocess.run([os.path.join(folder, "tools", "release.sh"), *args], cwd=folder,
                          env=dict(release_env(epoch), **(env or {})), capture_output=True, text=True, timeout=1500)


# Where the build keeps the stand-in CSVs it made its tables from.
STAND_IN_WORK = os.path.join("build", "native", "soi-work")


def stand_in_csvs():
    return sorted(name for name in os.listdir(source_path(STAND_IN_WORK)) if name.endswith(".csv"))


def git(*args, cwd=None):
    return subprocess.run(["git", *args], cwd=cwd or config["source"], check=True, capture_output=True,
                          text=True).stdout.strip()


def commit_time():
    return int(git("log", "-1", "--format=%ct"))


def commit():
    return git("rev-parse", "HEAD")


def clone(folder):
    """The source tree's commit in FOLDER. A clone of a worktree's path may
    check out the main repository's HEAD, so the commit is fetched by its id."""
    git("clone", "--quiet", "--no-checkout", config["source"], folder)
    git("fetch", "--quiet", config["source"], commit(), cwd=folder)
    git("checkout", "--quiet", "--detach", commit(), cwd=folder)


def tree_version():
    return subprocess.run([source_path("build", "native", "soi-table"), "--version"], check=True,
                          capture_output=True, text=True).stdout.split()[1]


def released_version():
    """What a release names itself by: the version and the commit's first digits."""
    return "%s (commit %s)" % (tree_version(), commit()[:7])


def origin():
    """The first line of the tables' record, read here as the build writes it."""
    with open(source_path("build", "tables", RECORD_FILE), encoding="utf-8") as record:
        return record.readline().strip()


def recorded_tables():
    """(table file, block file, SHA-256) of each table line of the record."""
    with open(source_path("build", "tables", RECORD_FILE), encoding="utf-8") as record:
        fields = [line.rstrip("\n").split("\t") for line in record]
    return [(row[2], row[5], row[4]) for row in fields if row[0] == "table"]


def release_suffix():
    """What the tool says a release of the tree's tables carries in its names."""
    described = subprocess.run([source_path("build", "native", "soi-table"), "source", "--tables",
                                source_path("build", "tables")], check=True, capture_output=True, text=True).stdout
    return dict(line.split("\t", 1) for line in described.splitlines())["release-suffix"]


def expected_names():
    tag = tree_version() + release_suffix()
    return {"zip": "Fernwhistle-%s-win64.zip" % tag, "debug": "Fernwhistle-%s-win64.debug" % tag,
            "tar": "soi-table-%s-linux-x86_64.tar.gz" % tag, "tool folder": "soi-table-%s-linux-x86_64" % tag}


def dist():
    return os.path.join(config["out"], "dist")


def unpacked(*parts):
    return os.path.join(config["out"], "unpacked", *parts)


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as data:
        for block in iter(lambda: data.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def same_bytes(a, b):
    return os.path.getsize(a) == os.path.getsize(b) and sha256(a) == sha256(b)


# What an earlier release left in the folder, which this one must not keep.
EARLIER_RELEASE = ["Fernwhistle-0.9.0-synthetic-win64.zip", "soi-table-0.9.0-linux-x86_64.tar.gz", "SHA256SUMS"]


class Make(unittest.TestCase):
    def test_release_is_made_and_unpacked(self):
        # Only its own: OUT/unverified is release.Unverified's, made in any order.
        for made in (dist(), unpacked()):
            shutil.rmtree(made, ignore_errors=True)
        os.makedirs(dist())
        for name in EARLIER_RELEASE:
            with open(os.path.join(dist(), name), "w") as earlier:
                earlier.write("an earlier release\n")
        done = run_release(config["source"], "--stand-in", "--out", dist())
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        names = expected_names()
        with zipfile.ZipFile(os.path.join(dist(), names["zip"])) as archive:
            archive.extractall(unpacked("win"))
        with tarfile.open(os.path.join(dist(), names["tar"])) as archive:
            archive.extractall(unpacked("linux"))


class Contents(unittest.TestCase):
    def setUp(self):
        self.names = expected_names()
        self.epoch = commit_time()

    def test_the_release_folder_and_its_sums(self):
        names = self.names
        self.assertEqual(sorted(os.listdir(dist())), sorted([names["zip"], names["debug"], names["tar"], "SHA256SUMS"]))
        with open(os.path.join(dist(), "SHA256SUMS")) as sums:
            self.assertEqual(sums.read(), "".join("%s  %s\n" % (sha256(os.path.join(dist(), names[kind])), names[kind])
                                                  for kind in ("zip", "tar")))

    def test_the_zip(self):
        with zipfile.ZipFile(os.path.join(dist(), self.names["zip"])) as archive:
            entries = archive.infolist()
        self.assertEqual([entry.filename for entry in entries], ["Fernwhistle.exe", "LICENSE", "README.txt"])
        for entry in entries:
            # A zip keeps its times in steps of two seconds.
            self.assertEqual(entry.date_time, time.gmtime(self.epoch - self.epoch % 2)[:6], entry.filename)
        self.assertTrue(same_bytes(unpacked("win", "LICENSE"), source_path("LICENSE")))

    def test_the_readme_says_what_the_user_gets(self):
        with open(unpacked("win", "README.txt"), encoding="utf-8", newline="") as readme:
            text = readme.read()
        self.assertNotIn("\n", text.replace("\r\n", ""), "Windows line ends")
        first_line = text.split("\r\n")[0]
        if origin() == "published":
            self.assertNotIn("IRS STATISTICS", text)
        else:
            self.assertEqual(first_line, WARNINGS[origin()])
        for phrase in ("64-bit Windows", "Spanish", "MIT", "work of the United States government", "SHA256SUMS",
                       "Made from commit %s of the sources." % commit()):
            self.assertIn(phrase, text)
        for table, _, _ in recorded_tables():
            self.assertIn("%s  %d bytes  SHA-256 %s" % (table, os.path.getsize(source_path("build", "tables", table)),
                                                        sha256(source_path("build", "tables", table))), text)

    def test_the_executable_without_its_debug_information(self):
        exe = unpacked("win", "Fernwhistle.exe")
        sections = subprocess.run(["x86_64-w64-mingw32-objdump", "-h", exe], check=True, capture_output=True,
                                  text=True).stdout
        names = [line.split()[1] for line in sections.splitlines() if line.strip()[:1].isdigit()]
        self.assertIn(".rsrc", names)
        self.assertEqual([name for name in names if name.startswith(".debug")], [])
        # The debug link names the file beside the zip and its CRC-32.
        link = os.path.join(config["out"], "debuglink")
        subprocess.run(["x86_64-w64-mingw32-objcopy", "--dump-section", ".gnu_debuglink=" + link, exe,
                        os.path.join(config["out"], "dumped.exe")], check=True)
        with open(link, "rb") as section:
            data = section.read()
        name, crc = data[:data.index(b"\0")].decode(), int.from_bytes(data[-4:], "little")
        self.assertEqual(name, self.names["debug"])
        with open(os.path.join(dist(), self.names["debug"]), "rb") as debug:
            debug_bytes = debug.read()
        self.assertEqual(crc, zlib.crc32(debug_bytes))
        self.assertIn(b".debug_info", debug_bytes)

    def test_the_executable_names_its_commit(self):
        with open(unpacked("win", "Fernwhistle.exe"), "rb") as exe:
            data = exe.read()
        self.assertEqual(version_block.string_value(data, "ProductVersion"), released_version())
        self.assertEqual(version_block.string_value(data, "FileVersion"), tree_version())

    def test_the_tarball(self):
        top = self.names["tool folder"]
        tables = [name for table, blocks, _ in recorded_tables() for name in (table, blocks)]
        with open(source_path("build", "tables", RECORD_FILE), encoding="utf-8") as record:
            tables += [line.split("\t")[2] for line in record if line.startswith("columns\t")]
        tables.append(RECORD_FILE)
        expected = [top, top + "/LICENSE", top + "/README", top + "/bin", top + "/bin/soi-table", top + "/tables"] + \
            [top + "/tables/" + name for name in sorted(tables)]
        with tarfile.open(os.path.join(dist(), self.names["tar"])) as archive:
            members = archive.getmembers()
        self.assertEqual([member.name for member in members], expected)
        for member in members:
            executable = member.isdir() or member.name.endswith("/bin/soi-table")
            self.assertEqual((member.mode, member.uid, member.gid, member.uname, member.mtime),
                             (0o755 if executable else 0o644, 0, 0, "", self.epoch), member.name)
        for name in tables[:-1]:
            self.assertTrue(same_bytes(unpacked("linux", top, "tables", name), source_path("build", "tables", name)),
                            name)
        # The record is the tree's, and names the commit released.
        with open(source_path("build", "tables", RECORD_FILE)) as tree_record, \
                open(unpacked("linux", top, "tables", RECORD_FILE)) as released_record:
            self.assertEqual(released_record.read(), tree_record.read() + "commit\t%s\n" % commit())
        listed = [year["year"] for year in tax_year_lines.of_file(source_path("build", "tables", YEARS_FILE))]
        self.assertEqual(sorted(table for table, _, _ in recorded_tables()), ["soi%s.bin" % year for year in listed])


class Tool(unittest.TestCase):
    def tool(self):
        return unpacked("linux", expected_names()["tool folder"], "bin", "soi-table")

    def test_the_unpacked_tool_names_its_commit(self):
        for tool, version in ((self.tool(), released_version()), (source_path("build", "native", "soi-table"),
                                                                  tree_version())):
            done = subprocess.run([tool, "--version"], capture_output=True, text=True)
            self.assertEqual((done.returncode, done.stdout, done.stderr), (0, "soi-table %s\n" % version, ""), tool)

    def test_the_readme_says_what_the_tool_is_and_its_commands_answer(self):
        top = unpacked("linux", expected_names()["tool folder"])
        with open(os.path.join(top, "README"), encoding="utf-8") as readme:
            text = readme.read()
        lines = text.splitlines()
        if origin() == "synthetic":
            self.assertIn("NOT IRS STATISTICS", lines[0])
            self.assertIn("synthetic stand-ins", text)
        else:
            self.assertNotIn("IRS STATISTICS", text)
        for phrase in ("soi-table %s for x86-64 Linux" % tree_version(),
                       "Made from commit %s of the sources." % commit(),
                       "tables/", "table-source.txt", "MIT", "work of the United States government"):
            self.assertIn(phrase, text)
        commands = [line.split("  ")[1].split() for line in lines if line.startswith("  bin/soi-table ")]
        self.assertEqual(len(commands), 5, text)
        with tempfile.TemporaryDirectory() as elsewhere:
            for command in commands:
                done = subprocess.run([os.path.join(top, command[0]), *command[1:]], cwd=elsewhere,
                                      capture_output=True, text=True)
                self.assertEqual(done.returncode, 0, "%s: %s" % (command, done.stderr))
                self.assertTrue(done.stdout, command)

    def test_the_unpacked_tool_answers_from_its_own_tables(self):
        tool = self.tool()
        with tempfile.TemporaryDirectory() as elsewhere:
            done = subprocess.run([tool, "compare", "CA", "TX"], cwd=elsewhere, capture_output=True, text=True)
            source = subprocess.run([tool, "source"], cwd=elsewhere, capture_output=True, text=True)
        tree = subprocess.run([source_path("build", "native", "soi-table"), "compare", "CA", "TX"],
                              capture_output=True, text=True)
        self.assertEqual((done.returncode, done.stdout, done.stderr), (tree.returncode, tree.stdout, tree.stderr))
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(len(done.stdout.splitlines()), 9)
        record = [line.split("\t")[1] for line in source.stdout.splitlines() if line.startswith("record\t")]
        self.assertEqual([os.path.normpath(path) for path in record],
                         [unpacked("linux", expected_names()["tool folder"], "tables", RECORD_FILE)])


class StandIn(unittest.TestCase):
    def test_stand_in_tables_are_refused_before_the_build(self):
        if origin() != "synthetic":
            self.skipTest("this tree's tables are not stand-ins")
        refused = os.path.join(config["out"], "refused")
        done = run_release(config["source"], "--out", refused)
        self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
        names = [year["published"] for year in tax_year_lines.of_tool(source_path("build", "native", "soi-table"))]
        self.assertEqual(done.stderr, "tools/release.sh: data/soi holds none of the published files %s, so the "
                         "tables would be synthetic stand-ins, not IRS figures: fetch them with "
                         "tools/fetch-published.sh, or give --stand-in to release stand-ins\n"
                         % " and ".join(names))
        # The table step, which every build of the tables runs, never ran.
        self.assertNotIn("Making and checking the tax-year tables", done.stdout)
        self.assertFalse(os.path.exists(refused) and os.listdir(refused))


class Uncommitted(unittest.TestCase):
    """A clone of the commit with one tracked file changed is refused before
    anything is built or written."""

    def test_a_tree_with_uncommitted_changes_is_refused(self):
        with tempfile.TemporaryDirectory(prefix="fw-dirty-release-") as folder:
            tree = os.path.join(folder, "fernwhistle")
            clone(tree)
            with open(os.path.join(tree, "README.md"), "a") as changed:
                changed.write("\nA change not committed.\n")
            done = run_release(tree, "--stand-in")
            self.assertEqual((done.returncode, done.stderr), (
                1, "tools/release.sh: the tree has uncommitted changes to tracked files (git status lists them): "
                   "commit or stash them, so that the release is the commit it names\n"))
            self.assertEqual(sorted(os.listdir(tree)), sorted(git("ls-tree", "--name-only", "HEAD", cwd=tree)
                                                              .splitlines() + [".git"]))


class Reproducible(unittest.TestCase):
    """The commit cloned into another folder, built there (only what the
    release holds) with the tables made here copied beside them, and
    released: the same bytes in every file."""

    def test_a_second_folder_releases_the_same_bytes(self):
        steps = []
        with tempfile.TemporaryDirectory(prefix="fw-second-release-") as second:
            copy = os.path.join(second, "fernwhistle")
            start = time.monotonic()
            clone(copy)
            shutil.copytree(source_path("build", "tables"), os.path.join(copy, "build", "tables"))
            work = STAND_IN_WORK
            os.makedirs(os.path.join(copy, work))
            stand_ins = stand_in_csvs()
            for name in stand_ins:
                shutil.copyfile(source_path(work, name), os.path.join(copy, work, name))
            steps.append(("clone the sources, copy the tables and stand-in CSVs", time.monotonic() - start))

            # The tables are made from the tool, so the tool comes first;
            # then they are dated after it, as a build leaves them, and the
            # table step keeps them.
            start = time.monotonic()
            env = release_env(commit_time())
            for command in (["cmake", "--preset", "native"], ["cmake", "--build", "--preset", "native", "--target",
                                                              "soi-table"]):
                built = subprocess.run(command, cwd=copy, env=env, capture_output=True, text=True)
                self.assertEqual(built.returncode, 0, built.stdout + built.stderr)
            tool_time = os.stat(os.path.join(copy, "build", "native", "soi-table")).st_mtime
            for name in stand_ins:
                os.utime(os.path.join(copy, work, name), (tool_time + 10, tool_time + 10))
            for name in os.listdir(os.path.join(copy, "build", "tables")):
                os.utime(os.path.join(copy, "build", "tables", name), (tool_time + 20, tool_time + 20))
            steps.append(("build the table tool", time.monotonic() - start))

            start = time.monotonic()
            done = run_release(copy, "--stand-in", epoch=commit_time())
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            for name in os.listdir(os.path.join(copy, "build", "tables")):
                self.assertEqual(os.stat(os.path.join(copy, "build", "tables", name)).st_mtime, tool_time + 20,
                                 "the table step made %s anew instead of keeping it" % name)
            steps.append(("build the executable and release", time.monotonic() - start))

            second_dist = os.path.join(copy, "dist")
            self.assertEqual(sorted(os.listdir(second_dist)), sorted(os.listdir(dist())))
            differing = [name for name in sorted(os.listdir(dist()))
                         if not same_bytes(os.path.join(dist(), name), os.path.join(second_dist, name))]
            for name, seconds in steps:
                print("%-45s %6.1f s" % (name, seconds))
            self.assertEqual(differing, [], "\n".join(self.members_that_differ(second_dist, differing)))

    def members_that_differ(self, second_dist, archives):
        """The files inside the differing archives that differ, to say where."""
        lines = []
        for name in archives:
            if not name.endswith(".zip"):
                lines.append(name)
                continue
            with zipfile.ZipFile(os.path.join(dist(), name)) as a, \
                    zipfile.ZipFile(os.path.join(second_dist, name)) as b:
                for info in a.infolist():
                    other = b.getinfo(info.filename)
                    if (info.CRC, info.date_time, info.external_attr) != (other.CRC, other.date_time,
                                                                          other.external_attr):
                        lines.append("%s: %s" % (name, info.filename))
        return lines


class Unverified(unittest.TestCase):
    """A release of another copy of the sources with look-alike files in
    data/soi (the stand-in CSVs, byte for byte), made with
    FW_ACCEPT_UNVERIFIED=1: its names, its README.txt and its executable's
    version block say that its figures are not confirmed IRS statistics.
    Its executable and tables stay in OUT/unverified for the window's test
    (release.UnverifiedWindow)."""

    def test_a_release_of_look_alike_files_is_marked(self):
        kept = os.path.join(config["out"], "unverified")
        shutil.rmtree(kept, ignore_errors=True)
        with tempfile.TemporaryDirectory(prefix="fw-unverified-release-") as second:
            copy = os.path.join(second, "fernwhistle")
            clone(copy)
            os.makedirs(os.path.join(copy, "data", "soi"), exist_ok=True)
            for name in stand_in_csvs():
                shutil.copyfile(source_path(STAND_IN_WORK, name), os.path.join(copy, "data", "soi", name))
            done = run_release(copy, epoch=commit_time(), env={"FW_ACCEPT_UNVERIFIED": "1"})
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            released = sorted(os.listdir(os.path.join(copy, "dist")))
            self.assertEqual([name for name in released if name != "SHA256SUMS" and "-unverified-" not in name], [])
            archive_name = [name for name in released if name.endswith("-win64.zip")][0]
            with zipfile.ZipFile(os.path.join(copy, "dist", archive_name)) as archive:
                archive.extractall(os.path.join(kept, "win"))
            shutil.copytree(os.path.join(copy, "build", "tables"), os.path.join(kept, "tables"))

        with open(os.path.join(kept, "win", "README.txt"), encoding="utf-8", newline="") as readme:
            self.assertEqual(readme.read().split("\r\n")[0], WARNINGS["published, unverified"])
        with open(os.path.join(kept, "win", "Fernwhistle.exe"), "rb") as exe:
            image = exe.read()
        self.assertEqual(version_block.string_value(image, "SpecialBuild"),
                         version_block.SPECIAL_BUILDS["published, unverified"])
        self.assertTrue(version_block.special_build_flag(image))
        self.assertTrue(version_block.string_value(image, "Comments").startswith("Tables: published, unverified: "))


GROUPS = {group.__name__: group for group in (Make, Contents, Tool, StandIn, Uncommitted, Reproducible, Unverified)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--out", required=True, help="where the release and its unpacked archives go")
    parser.add_argument("group", choices=sorted(GROUPS))
    args = parser.parse_args()
    config.update(source=os.path.abspath(args.source), out=os.path.abspath(args.out))
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(GROUPS[args.group])
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
