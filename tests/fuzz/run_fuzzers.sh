#!/usr/bin/env bash
# Runs every fuzz target for a while on a copy of its seed corpus, two at a
# time, and fails when any of them finds something.
#
#   bash tests/fuzz/run_fuzzers.sh [build dir, default build/fuzz] [seconds each, default 60]
#
# The committed corpus is never written: each target works on a copy in a
# temporary directory. An input that makes a target fail is kept in
# <build dir>/fuzz-findings/, and the script prints it in hex.
set -euo pipefail

build_dir=${1:-build/fuzz}
seconds=${2:-60}
targets=(text_to_number_fuzzer item_reader_fuzzer text_screen_fuzzer)
parallel=2

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
findings=$build_dir/fuzz-findings
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$findings"

for target in "${targets[@]}"; do
  if [[ ! -x $build_dir/tests/fuzz/$target ]]; then
    echo "$target: not built in $build_dir (cmake --preset fuzz && cmake --build --preset fuzz)" >&2
    exit 2
  fi
done

fuzz() {
  local target=$1
  mkdir -p "$work/$target/corpus"
  cp "$here/corpus/$target"/* "$work/$target/corpus/"
  local status=0
  "$build_dir/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/$target-" \
    "$work/$target/corpus" > "$work/$target/log" 2>&1 || status=$?
  echo "$status" > "$work/$target/status"
}

running=0
for target in "${targets[@]}"; do
  if ((running == parallel)); then
    wait -n
    running=$((running - 1))
  fi
  fuzz "$target" &
  running=$((running + 1))
done
wait

failed=0
for target in "${targets[@]}"; do
  log=$work/$target/log
  status=$(cat "$work/$target/status")
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  if [[ $status == 0 ]]; then
    echo "$target: ${executions:-?} executions, no findings"
    continue
  fi
  failed=1
  echo "$target: FINDING after ${executions:-?} executions (exit status $status)"
  grep -E '^(finding|program|model|row|==[0-9]+==|SUMMARY)|runtime error' "$log" | head -n 20 | sed 's/^/  /'
  # libFuzzer names the input it saved: "Test unit written to <file>".
  for input in $(sed -n 's/.*Test unit written to //p' "$log"); do
    echo "  input $input:"
    od -An -tx1 -v "$input" | head -n 16 | sed 's/^/   /'
  done
done
exit "$failed"
