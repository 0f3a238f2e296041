// rank US --measure A00100/N1 as a polars user asks it: every ZIP code with
// all six bands, AGI over returns, the ten highest, ties in key order.
//
//   node polars_rank.cjs prepare CSV PARQUET   the whole CSV written as Parquet
//   node polars_rank.cjs csv CSV [RUNS]        answer from the CSV (the needed columns read)
//   node polars_rank.cjs parquet PARQUET [RUNS] answer from the Parquet file (the needed columns read)
//
// Prints the ten places, "ST<TAB>ZIP<TAB>value", the value to the last bit,
// and on standard error the median milliseconds of the query alone on the
// frame in memory over RUNS runs (the first included only when RUNS is 1).
const pl = require("nodejs-polars");

const [mode, path, third] = process.argv.slice(2);
const wanted = ["state", "zipcode", "agi_stub", "n1", "a00100"];

function query(frame) {
  return frame
    .filter(pl.col("zipcode").isIn([0, 99999]).not())
    .groupBy(["state", "zipcode"])
    .agg(pl.col("a00100").sum(), pl.col("n1").sum(), pl.col("agi_stub").count().alias("bands"))
    .filter(pl.col("bands").eq(6).and(pl.col("n1").gt(0)))
    .withColumn(pl.col("a00100").mul(1000).div(pl.col("n1")).alias("value"))
    .sort(["value", "state", "zipcode"], [true, false, false])
    .head(10);
}

function answer(frame, runs) {
  const times = [];
  let top;
  for (let run = 0; run < runs; ++run) {
    const start = performance.now();
    top = query(frame);
    times.push(performance.now() - start);
  }
  const kept = runs > 1 ? times.slice(1) : times;
  kept.sort((a, b) => a - b);
  for (const row of top.toRecords())
    process.stdout.write(`${row.state}\t${String(row.zipcode).padStart(5, "0")}\t${row.value}\n`);
  process.stderr.write(`query_ms ${kept[Math.floor(kept.length / 2)]}\n`);
}

const floats = Object.fromEntries(["n1", "a00100"].map((name) => [name, pl.Float64]));
if (mode === "prepare") {
  pl.readCSV(path).writeParquet(third);
} else if (mode === "csv") {
  answer(pl.readCSV(path, { columns: wanted, dtypes: floats }), Number(third ?? 1));
} else if (mode === "parquet") {
  answer(pl.readParquet(path, { columns: wanted }).withColumns(pl.col("n1").cast(pl.Float64),
                                                               pl.col("a00100").cast(pl.Float64)),
         Number(third ?? 1));
} else {
  process.stderr.write("usage: polars_rank.cjs prepare CSV PARQUET | csv CSV [RUNS] | parquet PARQUET [RUNS]\n");
  process.exit(2);
}
