"""tools/fetch-published.sh where the download fails: a copy of the script in
a folder of its own (its data/soi/ is that folder's), fetching from a host
that does not resolve and from a server on the loopback that answers 404,
cuts the transfer off or serves a file that is not the published one. Each
names the URL, says what failed in words, leaves nothing in data/soi/ and
says how to put the files there by hand.

    python3 test_fetch_published.py --source DIR --tool SOI_TABLE
"""

import argparse
import hashlib
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
import tax_year_lines  # noqa: E402

config = {}

LOOK_ALIKE = b"STATEFIPS,STATE,zipcode,agi_stub\n"
CUT_AT = 1_000_000


class Server(http.server.BaseHTTPRequestHandler):
    """/missing/ answers 404, /cut/ promises twice what it sends, /look-alike/
    serves a few bytes in the files' layout."""

    def do_GET(self):
        kind = self.path.split("/")[1]
        if kind == "missing":
            self.send_error(404)
            return
        body = LOOK_ALIKE if kind == "look-alike" else b"0" * CUT_AT
        self.send_response(200)
        self.send_header("Content-Length", str(len(body) * (2 if kind == "cut" else 1)))
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()
        self.close_connection = True

    def log_message(self, *_):
        pass


def published_files():
    """(year, name, SHA-256) of each year, as the tool lists them."""
    return [(year["year"], year["published"], year["published-sha256"])
            for year in tax_year_lines.of_tool(config["tool"])]


class FailedDownload(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Server)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        cls.local = "http://127.0.0.1:%d" % cls.server.server_address[1]

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()

    def fetch(self, base):
        root = tempfile.mkdtemp(prefix="fw-fetch-")
        self.addCleanup(shutil.rmtree, root)
        # The script and what it reads of the tree, no more.
        for part in (("fetch-published.sh",), ("tax-year-lines.sh",), ("soi-table", "tables", "tax_year_lines.h")):
            os.makedirs(os.path.join(root, "tools", *part[:-1]), exist_ok=True)
            shutil.copy2(os.path.join(config["source"], "tools", *part), os.path.join(root, "tools", *part))
        env = {key: value for key, value in os.environ.items() if key != "FW_ACCEPT_UNVERIFIED"}
        env.update(FW_SOI_TABLE=config["tool"], FW_PUBLISHED_URL=base)
        done = subprocess.run([os.path.join(root, "tools", "fetch-published.sh")], env=env, capture_output=True,
                              text=True, timeout=120)
        return done, os.listdir(os.path.join(root, "data", "soi"))

    def test_each_failure_is_said_in_words_and_leaves_nothing(self):
        (year, name, published_sha), *_ = published_files()
        names = " and ".join(name for _, name, _ in published_files())
        look_alike_sha = hashlib.sha256(LOOK_ALIKE).hexdigest()
        cases = [
            ("http://fw-no-such-host.invalid/pub/", "no network (fw-no-such-host.invalid does not resolve)"),
            (self.local + "/missing/", "the server answered 404"),
            (self.local + "/cut/", "cut off after 1.0 MB"),
        ]
        for base, failure in cases:
            with self.subTest(base=base):
                done, left = self.fetch(base)
                self.assertEqual(done.returncode, 1, done.stderr)
                self.assertEqual(done.stderr.splitlines(), [
                    name + ":",
                    "tools/fetch-published.sh: could not download %s%s: %s." % (base, name, failure),
                    "To put them there by hand, download %s from %s on a machine with network and copy them into "
                    "data/soi/; the native build verifies them." % (names, base)])
                self.assertEqual(left, [])

        base = self.local + "/look-alike/"
        done, left = self.fetch(base)
        self.assertEqual(done.returncode, 1, done.stderr)
        self.assertEqual(done.stderr.splitlines()[1],
                         "tools/fetch-published.sh: what %s%s gave is not the published %s of %s (it has SHA-256 %s "
                         "and %d bytes, the published file SHA-256 %s), so it was removed; FW_ACCEPT_UNVERIFIED=1 "
                         "would keep it, as published, unverified."
                         % (base, name, name, year, look_alike_sha, len(LOOK_ALIKE), published_sha))
        self.assertEqual(left, [])

    def test_a_partial_download_is_no_file_of_the_tree(self):
        ignored = subprocess.run(["git", "check-ignore", "-q", "data/soi/22zpallagi.csv.part"], cwd=config["source"])
        self.assertEqual(ignored.returncode, 0, "git would list a partial download as untracked")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--tool", required=True)
    args, rest = parser.parse_known_args()
    config.update(source=os.path.abspath(args.source), tool=os.path.abspath(args.tool))
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
