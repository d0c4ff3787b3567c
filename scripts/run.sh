#!/usr/bin/env bash
# Installs what is missing, builds, and starts Turbo Kelvara 2000.
# Arguments are passed on to the program (for example a program file to open).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
exec "${KELVARA_BUILD_DIR:-$root/build}/src/app/kelvara" "$@"
