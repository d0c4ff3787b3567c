#!/usr/bin/env bash
# Line coverage of each fuzz target's own part, measured with clang's source-based
# coverage: the replay programs are built instrumented in build-cov/, each runs over its
# corpus (the committed seeds plus what scripts/fuzz.sh grew in build-fuzz/corpus/), and
# llvm-cov reports the lines of the files that target is there for.
#   scripts/fuzz-coverage.sh          after scripts/fuzz.sh SECONDS
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cov="$root/build-cov"
flags="-fprofile-instr-generate -fcoverage-mapping"
if [ ! -f "$cov/build.ninja" ]; then
  cmake -S "$root" -B "$cov" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
    -DKELVARA_BUILD_GUI=OFF -DKELVARA_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
fi
# target | files whose lines count
targets="program_file|src/program/program_file.cpp
program_reader|src/program/program_file.cpp
program_run|src/program/interpreter.cpp
serial_replies|src/hardware/serial.cpp src/hardware/detect.cpp
usb_replies|src/hardware/usb.cpp src/hardware/detect.cpp
usb_socket|src/hardware/platform/usb_socket_driver.cpp
termios_port|src/hardware/platform/termios_serial_port.cpp
cli_options|src/cli/record_options.cpp
editor|src/program/editor.cpp
measurement_file|src/recorders/measurement_file.cpp
measurement_writer|src/common/line_output.cpp
fit|src/analysis/plain_table.cpp src/analysis/fit.cpp"
names=$(echo "$targets" | sed 's/|.*//; s/^/fuzz_/; s/$/_replay/' | tr '\n' ' ')
# shellcheck disable=SC2086
cmake --build "$cov" --target $names >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '| target | inputs | files | lines covered |\n|---|---|---|---|\n'
echo "$targets" | while IFS='|' read -r name files; do
  exe="$cov/tests/fuzz/fuzz_${name}_replay"
  dirs=("$root/tests/fuzz/corpus/$name")
  [ -d "$root/build-fuzz/corpus/fuzz_$name" ] && dirs+=("$root/build-fuzz/corpus/fuzz_$name")
  inputs=$(LLVM_PROFILE_FILE="$work/$name.profraw" "$exe" "${dirs[@]}" | sed 's/ .*//')
  llvm-profdata merge -sparse "$work/$name.profraw" -o "$work/$name.profdata"
  paths=()
  for f in $files; do paths+=("$root/$f"); done
  line=$(llvm-cov report "$exe" -instr-profile="$work/$name.profdata" "${paths[@]}" | awk '/^TOTAL/ {print $(NF-3)}')
  printf '| %s | %s | %s | %s |\n' "fuzz_$name" "$inputs" "${files// /, }" "$line"
done
