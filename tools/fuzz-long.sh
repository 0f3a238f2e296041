#!/usr/bin/env bash
# Runs every fuzz target for a longer time, all at once, and prints for each
# the executions, the corpus it grew and its findings. A finding is kept under
# BUILD/findings/TARGET/; copy it into fuzz/regressions/TARGET/ once fixed.
#   tools/fuzz-long.sh [SECONDS_PER_TARGET [TARGET...]]   (default 600, all)
# FW_FUZZ_BUILD_DIR picks the build directory (default build/fuzz).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

seconds="${1:-600}"
shift || true
build="${FW_FUZZ_BUILD_DIR:-build/fuzz}"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=()
  for source in fuzz/targets/*_fuzz.cpp; do
    name="$(basename "$source" _fuzz.cpp)"
    targets+=("$name")
  done
fi

tools/ensure-deps.sh
if [ "$build" = build/fuzz ]; then
  cmake --preset fuzz >/dev/null
else
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DFW_FUZZ=ON >/dev/null
fi
cmake --build "$build" -j "$(nproc)" >/dev/null

# The longest input of each target, as in the short runs.
max_len() {
  sed -n "s/^fw_add_fuzz_target($1 MAX_LEN \([0-9]*\).*/\1/p" fuzz/CMakeLists.txt
}

pids=()
for name in "${targets[@]}"; do
  work="$build/long/$name"
  findings="$build/findings/$name"
  rm -rf "$findings"
  mkdir -p "$work" "$findings"
  dirs=("$work" "fuzz/corpus/$name")
  [ -d "fuzz/regressions/$name" ] && dirs+=("fuzz/regressions/$name")
  # -fork keeps fuzzing past a finding, so one run reports all it found.
  "$build/${name}_fuzz" -max_total_time="$seconds" -max_len="$(max_len "$name")" -timeout=25 \
    -rss_limit_mb=2048 -close_fd_mask=3 -print_final_stats=1 -fork=1 -ignore_crashes=1 -ignore_timeouts=1 \
    -ignore_ooms=1 -artifact_prefix="$findings/" "${dirs[@]}" >"$build/long/$name.log" 2>&1 &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || true; done

status=0
printf '%-18s %14s %8s %9s\n' target executions corpus findings
for name in "${targets[@]}"; do
  log="$build/long/$name.log"
  # In fork mode the total is the last "#N" status line.
  executions="$(grep -o '^#[0-9]*' "$log" | tail -1 | tr -d '#')"
  corpus="$(find "$build/long/$name" -type f | wc -l)"
  found="$(find "$build/findings/$name" -type f | wc -l)"
  printf '%-18s %14s %8s %9s\n' "$name" "${executions:-0}" "$corpus" "$found"
  [ "$found" -eq 0 ] || status=1
done
exit "$status"
