"""Writes small CSV files in the published layout, one per year of the
years table, and a C++ header with each file's size, SHA-256 and data rows,
from which a test build's years table takes them for its published files.

Usage: make_published_files.py OUTDIR HEADER CATALOGUE_DIR SOI_TABLE

The years and the files' names are those that `SOI_TABLE years` lists.

Each file holds the state total and remainder of every state in all six
bands; value i of data row r is r * 1000 + i, written with four decimals as
the published files write them."""

import hashlib
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
import tax_year_lines  # noqa: E402

STATES = ["AK", "AL", "AR", "AZ", "CA", "CO", "CT", "DC", "DE", "FL", "GA", "HI", "IA", "ID", "IL", "IN", "KS",
          "KY", "LA", "MA", "MD", "ME", "MI", "MN", "MO", "MS", "MT", "NC", "ND", "NE", "NH", "NJ", "NM", "NV",
          "NY", "OH", "OK", "OR", "PA", "RI", "SC", "SD", "TN", "TX", "UT", "VA", "VT", "WA", "WI", "WV", "WY"]


def codes(catalogue_dir, year):
    with open(os.path.join(catalogue_dir, "%s.tsv" % year), encoding="utf-8") as tsv:
        return [line.split("\t")[1] for line in tsv if line.strip()]


def csv_text(year_codes):
    lines = [",".join(["STATEFIPS", "STATE", "zipcode", "agi_stub"] + year_codes)]
    for fips, state in enumerate(STATES, start=1):
        for zip_number in (0, 99999):
            for band in range(1, 7):
                row = len(lines) - 1
                values = ["%d.0000" % (row * 1000 + i) for i in range(len(year_codes))]
                lines.append(",".join([str(fips), state, str(zip_number), str(band)] + values))
    return "\n".join(lines) + "\n", len(lines) - 1


def main():
    outdir, header, catalogue_dir, tool = sys.argv[1:5]
    os.makedirs(outdir, exist_ok=True)
    facts = []
    for listed in tax_year_lines.of_tool(tool):
        year, name = listed["year"], listed["published"]
        text, rows = csv_text(codes(catalogue_dir, year))
        data = text.encode("ascii")
        with open(os.path.join(outdir, name), "wb") as out:
            out.write(data)
        facts.append("{%s, %d, \"%s\", %d}" % (year, len(data), hashlib.sha256(data).hexdigest(), rows))
    with open(header, "w") as out:
        out.write("// Made by make_published_files.py: year, size, SHA-256 and data rows of each file.\n")
        out.write("#define FW_TEST_PUBLISHED_FILES %s\n" % ", ".join(facts))


if __name__ == "__main__":
    main()
