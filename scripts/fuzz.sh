#!/usr/bin/env bash
# Builds the libFuzzer harnesses of tests/fuzz (clang, ASan + UBSan) into build-fuzz/ and runs
# each for SECONDS (default 600), one after the other, starting from its seed corpus in
# tests/fuzz/corpus/<name>/. Inputs found on the way collect in build-fuzz/corpus/<name>/.
# Exits 1 when any harness reports a finding (crash, sanitizer report, leak, an input slower
# than 10 s, memory beyond 2 GB); the input is kept in build-fuzz/findings/<name>/.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-600}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/fuzz.sh [SECONDS]" >&2
  exit 2
fi

# Harness name, then its own libFuzzer options. The expression language refuses texts over
# 200 characters (at most 800 bytes of UTF-8) before parsing, so longer inputs test nothing.
harnesses=(
  "reader"
  "expr -max_len=1024 -dict=tests/fuzz/expr.dict"
  "formula"
  "g16 -dict=tests/fuzz/g16.dict"
  "cv_rules -dict=tests/fuzz/cv_rules.dict"
)

./scripts/setup.sh --fuzz

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
for entry in "${harnesses[@]}"; do
  read -r name options <<<"$entry"
  work="build-fuzz/corpus/$name"
  findings="build-fuzz/findings/$name"
  log="build-fuzz/fuzz-$name.log"
  mkdir -p "$work" "$findings"
  # shellcheck disable=SC2086  # the options are separate words
  if "build-fuzz/tests/fuzz/fuzz_$name" "$work" "tests/fuzz/corpus/$name" -max_total_time="$seconds" \
      -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$findings/" -print_final_stats=1 $options \
      >"$log" 2>&1; then
    status=ok
  else
    status=FINDING
    failed+=("$name")
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  echo "fuzz_$name: ${runs:-?} runs, ${rate:-?} exec/s in ${seconds} s: $status"
  if [ "$status" != ok ]; then
    grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error|property failed|artifact_prefix|Test unit written|Base64)' "$log" | head -20 || true
    echo "  full log: $log"
  fi
done

if ((${#failed[@]})); then
  echo "fuzzing found faults in: ${failed[*]}" >&2
  exit 1
fi
echo "fuzzing: ${#harnesses[@]} harnesses, no findings"
