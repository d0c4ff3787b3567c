#!/usr/bin/env bash
# Runs every libFuzzer target of build-fuzz/ for the given number of seconds (default 60)
# on a scratch copy of its seed corpus, as many targets at a time as there are cores
# (KELVARA_FUZZ_JOBS sets another number). A crash input is left in build-fuzz/crashes/;
# keep it in tests/fuzz/corpus/<target>/ once the fault is fixed. A text target takes its
# words from tests/fuzz/dict/<target>.dict. Fails when any target failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
jobs=${KELVARA_FUZZ_JOBS:-$(nproc)}
dir="$root/build-fuzz/tests/fuzz"
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
mkdir -p "$root/build-fuzz/crashes"

fuzz() { # exe
  local exe=$1 name corpus dict=()
  name=$(basename "$exe")
  corpus="$root/build-fuzz/corpus/$name"
  mkdir -p "$corpus"
  cp -n "$root/tests/fuzz/corpus/${name#fuzz_}/"* "$corpus/" 2>/dev/null || true
  [ -f "$root/tests/fuzz/dict/${name#fuzz_}.dict" ] && dict=(-dict="$root/tests/fuzz/dict/${name#fuzz_}.dict")
  "$exe" -max_total_time="$seconds" -print_final_stats=0 "${dict[@]}" \
    -artifact_prefix="$root/build-fuzz/crashes/$name-" "$corpus" >"$logs/$name.log" 2>&1
}

pids=() names=()
for exe in "$dir"/fuzz_*; do
  [ -x "$exe" ] || continue
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  fuzz "$exe" &
  pids+=($!) names+=("$(basename "$exe")")
done
failed=0
for i in "${!pids[@]}"; do
  status=0
  wait "${pids[$i]}" || status=$?
  echo "-- ${names[$i]}"
  tail -n 1 "$logs/${names[$i]}.log"
  if [ "$status" -ne 0 ]; then
    failed=1
    echo "${names[$i]} failed (exit $status):" >&2
    tail -n 40 "$logs/${names[$i]}.log" >&2
  fi
done
exit "$failed"
