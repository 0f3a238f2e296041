"""What a pandas user types to compare two places: read the published CSV,
keep the two state-total places, six bands, one measure.

    pandas_answer.py CSV answer          read every column
    pandas_answer.py CSV answer-usecols  read only the four columns needed
    pandas_answer.py CSV read            read_csv alone, every column
"""

import sys

import pandas as pd

WANTED = ("state", "zipcode", "agi_stub", "a00200")


def main():
    path, mode = sys.argv[1], sys.argv[2]
    # Published headers differ in case from year to year.
    usecols = (lambda name: name.lower() in WANTED) if mode == "answer-usecols" else None
    frame = pd.read_csv(path, usecols=usecols)
    frame.columns = [name.lower() for name in frame.columns]
    if mode == "read":
        print(frame.shape)
        return
    rows = frame[frame["state"].isin(["CA", "TX"]) & (frame["zipcode"] == 0)]
    table = rows.pivot(index="agi_stub", columns="state", values="a00200") * 1000
    table["TX - CA"] = table["TX"] - table["CA"]
    print(table.to_string())


main()
