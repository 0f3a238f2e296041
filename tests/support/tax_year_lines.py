"""The lines of `soi-table years`, and of the table step's tax-years.txt, as
one dictionary a year from field name to text; the names and their order are
the ones the tool writes by (tools/soi-table/tables/tax_year_lines.h)."""

import os
import re
import subprocess

NAMES_FILE = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                          "tools", "soi-table", "tables", "tax_year_lines.h")


def field_names():
    with open(NAMES_FILE, encoding="utf-8") as header:
        listed = re.search(r"taxYearLineFields\[\] = \{([^}]*)\}", header.read()).group(1)
    return re.findall(r'"([a-z0-9-]+)"', listed)


def parsed(text):
    names = field_names()
    return [dict(zip(names, line.split("\t"))) for line in text.splitlines() if line.strip()]


def of_tool(tool):
    return parsed(subprocess.run([tool, "years"], check=True, capture_output=True, text=True).stdout)


def of_file(path):
    with open(path, encoding="utf-8") as listed:
        return parsed(listed.read())
