#!/usr/bin/env bash
# Runs every libFuzzer target of build-fuzz/ for the given number of seconds (default 60)
# on a scratch copy of its seed corpus. A crash input is left in build-fuzz/crashes/;
# keep it in tests/fuzz/corpus/<target>/ once the fault is fixed. A text target takes its
# words from tests/fuzz/dict/<target>.dict.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
dir="$root/build-fuzz/tests/fuzz"
mkdir -p "$root/build-fuzz/crashes"
for exe in "$dir"/fuzz_*; do
  [ -x "$exe" ] || continue
  name=$(basename "$exe")
  corpus="$root/build-fuzz/corpus/$name"
  mkdir -p "$corpus"
  cp -n "$root/tests/fuzz/corpus/${name#fuzz_}/"* "$corpus/" 2>/dev/null || true
  echo "-- $name"
  dict=()
  [ -f "$root/tests/fuzz/dict/${name#fuzz_}.dict" ] && dict=(-dict="$root/tests/fuzz/dict/${name#fuzz_}.dict")
  "$exe" -max_total_time="$seconds" -print_final_stats=0 "${dict[@]}" \
    -artifact_prefix="$root/build-fuzz/crashes/$name-" "$corpus" 2>&1 | tail -n 1
done
