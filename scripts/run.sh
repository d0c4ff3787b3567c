#!/usr/bin/env bash
# Installs what is missing, builds the three programs (kelvara, kelvara-cli, kelvara-box;
# no tests, no benchmarks) in their own folder build-run/, and starts Turbo Kelvara 2000.
# A second run finds everything built and starts at once. Arguments are passed on to the
# program (for example a program file to open). KELVARA_RUN_DIR picks another folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KELVARA_RUN_DIR:-$root/build-run}
KELVARA_MINIMAL_DEPS=1 "$root/scripts/install-deps.sh"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKELVARA_BUILD_TESTS=OFF -DKELVARA_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" -- -j"$(nproc)" kelvara kelvara-cli kelvara-box
exec "$build/src/app/kelvara" "$@"
