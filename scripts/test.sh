#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless:
#   1. the core, the command line and the emulator under AddressSanitizer and
#      UndefinedBehaviorSanitizer, with the core and integration tests;
#   2. the Windows side of the core and the command line, cross-compiled with mingw-w64,
#      and kelvara-cli.exe packed into a zip;
#   3. a short libFuzzer pass over every fuzz target;
#   4. the Debian package (scripts/package.sh), its contents, programs and lintian;
#   5. the full build with the window, and every test (ctest's summary ends the run).
# KELVARA_QUICK=1 runs only step 5. KELVARA_FUZZ_SECONDS sets the time per fuzz target.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

jobs=$(nproc)
build=${KELVARA_BUILD_DIR:-$root/build}
export QT_QPA_PLATFORM=offscreen

configure() { # dir, cmake arguments...
  local dir=$1; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
  fi
}

if [ "${KELVARA_QUICK:-0}" != "1" ]; then
  echo "== Sanitizer build (address, undefined)"
  configure "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DKELVARA_SANITIZE=ON \
    -DKELVARA_BUILD_GUI=OFF -DKELVARA_BUILD_BENCH=OFF
  cmake --build "$root/build-asan" -- -j"$jobs"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$root/build-asan" --output-on-failure -j"$jobs" -LE gui

  echo "== Windows cross-compile (mingw-w64)"
  configure "$root/build-win" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DKELVARA_BUILD_GUI=OFF -DKELVARA_BUILD_TESTS=OFF -DKELVARA_BUILD_BENCH=OFF
  cmake --build "$root/build-win" -- -j"$jobs"
  "$root/scripts/windows-zip.sh" "$root/build-win"

  echo "== Fuzzing (libFuzzer, ${KELVARA_FUZZ_SECONDS:-15} s per target)"
  configure "$root/build-fuzz" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVARA_FUZZ=ON
  cmake --build "$root/build-fuzz" -- -j"$jobs"
  "$root/scripts/fuzz.sh" "${KELVARA_FUZZ_SECONDS:-15}"

  echo "== Debian package"
  deb=$(KELVARA_PACKAGE_OUT="$root/build-deb" "$root/scripts/package.sh")
  "$root/tests/packaging/package_test.sh" "$deb" "$root"
fi

echo "== Full build and all tests"
configure "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -- -j"$jobs"
cd "$build"
ctest --output-on-failure -j"$jobs"
