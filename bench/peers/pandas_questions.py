"""What a pandas user types for the questions beyond one comparison, on the
published CSV, reading only the columns each needs.

    pandas_questions.py CSV zips    California's ZIP codes: returns over all bands, bands present
    pandas_questions.py CSV rank    every ZIP code of the country by AGI per return, all bands, top 10,
                                    "ST<TAB>ZIP<TAB>value" to the last bit; the query's own time on stderr
    pandas_questions.py CSV table   every ZIP code of the country with all six bands: AGI and returns, as csv
"""

import sys
import time

import pandas as pd

# Not ZIP codes: the state total and the state's remainder.
RESERVED = (0, 99999)


def main():
    path, mode = sys.argv[1], sys.argv[2]
    wanted = {"zips": ("state", "zipcode", "agi_stub", "n1"),
              "rank": ("state", "zipcode", "agi_stub", "n1", "a00100"),
              "table": ("state", "zipcode", "agi_stub", "n1", "a00100")}[mode]
    # Published headers differ in case from year to year.
    frame = pd.read_csv(path, usecols=lambda name: name.lower() in wanted)
    frame.columns = [name.lower() for name in frame.columns]
    started = time.perf_counter()
    frame = frame[~frame["zipcode"].isin(RESERVED)]
    if mode == "zips":
        places = frame[frame["state"] == "CA"].groupby("zipcode").agg(returns=("n1", "sum"), bands=("agi_stub", "count"))
        print(places.to_string())
        return
    places = frame.groupby(["state", "zipcode"]).agg(a00100=("a00100", "sum"), n1=("n1", "sum"),
                                                    bands=("agi_stub", "count"))
    if mode == "table":
        places = places[places["bands"] == 6]
        places["a00100"] = places["a00100"] * 1000
        places[["a00100", "n1"]].to_csv(sys.stdout)
        return
    places = places[(places["bands"] == 6) & (places["n1"] > 0)]
    places["value"] = places["a00100"] * 1000 / places["n1"]
    top = places["value"].nlargest(10, keep="first")
    # The query alone: what follows read_csv, in this process.
    print("query_ms %r" % ((time.perf_counter() - started) * 1000), file=sys.stderr)
    for (state, zipcode), value in top.items():
        print("%s\t%05d\t%r" % (state, zipcode, value))


main()
