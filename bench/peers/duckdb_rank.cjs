// rank US --measure A00100/N1 as a DuckDB user asks it: every ZIP code with
// all six bands, AGI over returns, the ten highest, ties in key order.
//
//   node duckdb_rank.cjs prepare CSV DATABASE   import the whole CSV into a database file
//   node duckdb_rank.cjs csv CSV [RUNS]         answer from the CSV
//   node duckdb_rank.cjs database DATABASE [RUNS] answer from the database file
//
// Prints the ten places, "ST<TAB>ZIP<TAB>value", the value to the last bit,
// and on standard error the median milliseconds of the query alone over RUNS
// runs in this process (the first run's included only when RUNS is 1).
const { DuckDBInstance } = require("@duckdb/node-api");

const [mode, path, third] = process.argv.slice(2);
const query = (from) => `
  SELECT state, lpad(CAST(CAST(zipcode AS INTEGER) AS VARCHAR), 5, '0') AS zip,
         CAST(sum(a00100) AS DOUBLE) * 1000 / CAST(sum(n1) AS DOUBLE) AS value
  FROM ${from}
  WHERE CAST(zipcode AS INTEGER) NOT IN (0, 99999)
  GROUP BY state, zipcode
  HAVING count(*) = 6 AND sum(n1) > 0
  ORDER BY value DESC, state, zipcode
  LIMIT 10`;

const csvSource = (csv) => `read_csv('${csv.replaceAll("'", "''")}', header = true)`;

async function answer(connection, from, runs) {
  const times = [];
  let rows;
  for (let run = 0; run < runs; ++run) {
    const start = performance.now();
    rows = (await connection.runAndReadAll(query(from))).getRows();
    times.push(performance.now() - start);
  }
  const kept = runs > 1 ? times.slice(1) : times;
  kept.sort((a, b) => a - b);
  for (const [state, zip, value] of rows) process.stdout.write(`${state}\t${zip}\t${value}\n`);
  process.stderr.write(`query_ms ${kept[Math.floor(kept.length / 2)]}\n`);
}

async function main() {
  if (mode === "prepare") {
    const instance = await DuckDBInstance.create(third);
    const connection = await instance.connect();
    await connection.run(`CREATE OR REPLACE TABLE soi AS SELECT * FROM ${csvSource(path)}`);
    connection.closeSync();
  } else if (mode === "csv") {
    const instance = await DuckDBInstance.create(":memory:");
    await answer(await instance.connect(), csvSource(path), Number(third ?? 1));
  } else if (mode === "database") {
    const instance = await DuckDBInstance.create(path, { access_mode: "READ_ONLY" });
    await answer(await instance.connect(), "soi", Number(third ?? 1));
  } else {
    process.stderr.write("usage: duckdb_rank.cjs prepare CSV DATABASE | csv CSV [RUNS] | database DATABASE [RUNS]\n");
    process.exit(2);
  }
}

main();
