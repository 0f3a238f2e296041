"""The lines of a tables' record (table-source.txt) that vouch for an
origin, as the build writes them for the files it converted: a record says
"published" only when each table's line is followed by its published file,
of the size and SHA-256 that the years table (`soi-table years`) gives it.
Tests that need tables of an origin on small fixture tables write these
lines beside what `soi-table record` wrote."""

import hashlib

import tax_year_lines


def source_lines(tool, origin):
    """The source lines, one per year of the tool's years table, that make a
    record say origin: the published files' own size and SHA-256 for
    "published", a look-alike file's for "published, unverified", none for
    "synthetic"."""
    if origin == "synthetic":
        return ""
    lines = ""
    for listed in tax_year_lines.of_tool(tool):
        year, name, size, sha256 = (listed[field] for field in ("year", "published", "published-size",
                                                                "published-sha256"))
        if origin != "published":
            size, sha256 = "6", hashlib.sha256(b"hello\n").hexdigest()
        lines += "source\t%s\t%s\t%s\t%s\n" % (year, name, size if size != "0" else "1", sha256)
    return lines
