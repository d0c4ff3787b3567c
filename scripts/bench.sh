#!/usr/bin/env bash
# Installs what is missing, builds, runs every benchmark program of build/bench/ and
# writes docs/benchmarks.md anew with their figures.
#
# Each program is a Google Benchmark executable; it runs under xvfb-run (when there is
# no display) so that the ones that start the real window have one. A program's section
# takes its text from the comment at the top of its source in bench/ (the source named
# with it in bench/CMakeLists.txt): a first line "# Title" names the section, a line
# "Goal: ..." states the goal, the other lines are the description. Adding a benchmark
# is adding its source and its add_executable line; this script finds it.
#
#   scripts/bench.sh                 everything but the hour-long soak
#   scripts/bench.sh NAME...         only these programs (their sections are replaced, the
#                                    others kept as they are)
# KELVARA_BUILD_DIR picks the build folder, KELVARA_JOBS the number of compile jobs,
# KELVARA_BENCH_OUT the file written (default docs/benchmarks.md), KELVARA_BENCH_TIMEOUT
# the seconds one program may take (default 900).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KELVARA_BUILD_DIR:-$root/build}
out=${KELVARA_BENCH_OUT:-$root/docs/benchmarks.md}
jobs=${KELVARA_JOBS:-$(nproc)}

"$root/scripts/install-deps.sh"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -- -j"$jobs"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The window programs use the display they are given; the others pick offscreen.
unset QT_QPA_PLATFORM
xvfb=()
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  xvfb=(xvfb-run -a -s "-screen 0 1024x768x24")
fi

cpu_model=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
compiler_version=$("$compiler" --version | head -n 1)
qt_version=$(pkg-config --modversion Qt6Core 2>/dev/null || true)
machine="$(nproc) × ${cpu_model:-unknown CPU}"

# Source file of each program, from its add_executable line.
source_of() {
  sed -n "s/^[[:space:]]*add_executable(\($1\)[[:space:]]\+\([^[:space:])]*\.cpp\).*/\2/p" \
    "$root/bench/CMakeLists.txt" | head -n 1
}

# The comment lines at the top of a source, before its first line of code.
top_comment() {
  awk '
    /^[[:space:]]*\/\// { sub(/^[[:space:]]*\/\/ ?/, ""); print; started = 1; next }
    started { exit }
    /^[[:space:]]*$/ || /^#/ { next }
    { exit }
  ' "$1"
}

# Google Benchmark's JSON as table rows: the run's name without the settings Google
# Benchmark adds to it, label, time, CPU time (none where the program timed the run
# itself), iterations and its counters.
table_rows() {
  jq -r '
    def sig: if . == 0 then "0"
      else (. | fabs | log10 | floor) as $e | (if $e >= 2 then 0 else 2 - $e end) as $d
        | (. * pow(10; $d) | round) / pow(10; $d) | tostring end;
    def dur($u): (. * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1}[$u])
      | if . >= 1 then "\(sig) s" elif . >= 1e-3 then "\(. * 1e3 | sig) ms"
        elif . >= 1e-6 then "\(. * 1e6 | sig) µs" else "\(. * 1e9 | sig) ns" end;
    def standard: ["name","family_index","per_family_instance_index","run_name","run_type",
      "repetitions","repetition_index","threads","iterations","real_time","cpu_time",
      "time_unit","label","aggregate_name","aggregate_unit","error_occurred","error_message"];
    .benchmarks[]
    | . as $b
    | ($b.run_name | split("/")
        | map(select(test("^(iterations|repeats|min_time|threads):|^(manual_time|real_time|process_time)$") | not))
        | join("/")) as $name
    | ($b.run_name | test("manual_time")) as $manual
    | (if $b.aggregate_name then " (" + $b.aggregate_name + ")" else "" end) as $agg
    | if $b.error_occurred then
        "| `\($name)` | \($b.label // "") | – | – | – | skipped: \($b.error_message) |"
      elif $b.aggregate_unit == "percentage" then
        "| `\($name)`\($agg) | \($b.label // "") | \($b.real_time * 100 | sig) % | – | \($b.repetitions) | |"
      else
        "| `\($name)`\($agg) | \($b.label // "") | \($b.real_time | dur($b.time_unit)) | "
        + (if $manual then "–" else $b.cpu_time | dur($b.time_unit) end)
        + " | \($b.iterations) | "
        + ([$b | to_entries[] | select(.key as $k | standard | index($k) | not)
             | "\(.key) = \(.value | if type == "number" then sig else tostring end)"] | join(", "))
        + " |"
      end
  ' "$1"
}

# The sections of an earlier report with those of the programs just run put in their
# place (a section belongs to the program its "ninja -C build NAME" line names); new
# ones go at the end.
merge_sections() { # old report, new sections
  awk '
    function owner(block,   m) { return match(block, /ninja -C build [^ ]+/) ? substr(block, RSTART + 15, RLENGTH - 15) : "" }
    function flush() {
      if (block == "") return
      name = owner(block)
      if (name in fresh) { if (!(name in used)) printf "%s", fresh[name]; used[name] = 1 }
      else printf "%s", block
      block = ""
    }
    FNR == 1 { file++ }
    file == 1 { if (/^## /) { if (cur != "") fresh[owner(cur)] = cur; cur = "" } cur = cur $0 "\n"; next }
    file == 2 && !started { if (cur != "") fresh[owner(cur)] = cur; cur = ""; if (!/^## /) next; started = 1 }
    file == 2 { if (/^## /) flush(); block = block $0 "\n" }
    END {
      flush()
      for (name in fresh) if (!(name in used)) printf "%s", fresh[name]
    }
  ' "$2" "$1"
}

programs=()
if [ $# -gt 0 ]; then
  programs=("$@")
else
  for exe in "$build"/bench/*; do
    # The soak runs an hour by default: only when named (scripts/bench.sh soak_bench).
    [ "$(basename "$exe")" = soak_bench ] && continue
    [ -f "$exe" ] && [ -x "$exe" ] && programs+=("$(basename "$exe")")
  done
fi

sections="$work/sections.md"
: >"$sections"
for name in "${programs[@]}"; do
  exe="$build/bench/$name"
  src=$(source_of "$name")
  echo "== $name"
  comment=""
  [ -n "$src" ] && [ -f "$root/bench/$src" ] && comment=$(top_comment "$root/bench/$src")
  title=$(printf '%s\n' "$comment" | sed -n '1s/^# //p')
  [ -n "$title" ] || title=$name
  # "Goal: " runs on to the next empty comment line.
  goal=$(printf '%s\n' "$comment" |
    awk '/^Goal: /{g = 1; sub(/^Goal: /, ""); printf "%s", $0; next} g && NF {printf " %s", $0; next} {g = 0}')
  prose=$(printf '%s\n' "$comment" |
    awk 'NR == 1 && /^# / {next} /^Goal: / {g = 1; next} g && NF {next} {g = 0; print}')

  command="${xvfb:+xvfb-run -a -s '-screen 0 1024x768x24' }build/bench/$name"
  started=$(date -u '+%Y-%m-%d %H:%M UTC')
  load=$(cut -d' ' -f1 /proc/loadavg)
  status=0
  # A program that hangs is reported as failed rather than stopping the report.
  timeout "${KELVARA_BENCH_TIMEOUT:-900}" "${xvfb[@]}" "$exe" --benchmark_out="$work/$name.json" \
    --benchmark_out_format=json >"$work/$name.log" 2>&1 || status=$?
  tail -n +1 "$work/$name.log" | grep -v '^\*\*\*WARNING' | tail -n 20

  {
    echo "## $title"
    echo
    [ -n "$prose" ] && { printf '%s\n' "$prose"; echo; }
    echo "Produced with:"
    echo
    echo "    ninja -C build $name && $command"
    echo
    echo "Run $started on $machine, load average $load${src:+; source \`bench/$src\`}."
    echo
    [ -n "$goal" ] && { echo "**Goal:** $goal"; echo; }
    if [ "$status" -eq 0 ] && [ -s "$work/$name.json" ]; then
      echo "| Benchmark | Label | Time | CPU | Iterations | Counters |"
      echo "|---|---|---|---|---|---|"
      table_rows "$work/$name.json"
    else
      echo "The program failed (exit status $status):"
      echo
      grep -v '^\*\*\*WARNING' "$work/$name.log" | tail -n 10 | sed 's/^/    /'
    fi
    echo
  } >>"$sections"
done

{
  echo "# Benchmarks"
  echo
  echo "Written by \`scripts/bench.sh\`, which builds the project and runs every program of"
  echo "\`build/bench/\` (Google Benchmark; built by default, never run by the tests). Do not"
  echo "edit this file by hand: a program's text is the comment at the top of its source."
  echo
  echo "- Machine: $machine, $(uname -sr)"
  echo "- Build: ${build_type:-default} with $compiler_version${qt_version:+, Qt $qt_version}"
  echo "- Date: $(date -u '+%Y-%m-%d %H:%M UTC')"
  echo
  echo "Times are per iteration. Where a program timed the run itself (start-up, idle"
  echo "window, an hour of recording) the CPU column is empty; its counters say what it"
  echo "measured. The machine is shared, so times vary with its load."
  echo
  if [ $# -gt 0 ] && [ -f "$out" ]; then
    merge_sections "$out" "$sections"
  else
    cat "$sections"
  fi
} >"$out.new"
mv "$out.new" "$out"
echo "Wrote $out"
