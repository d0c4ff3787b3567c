#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
# Idempotent: when everything is there it prints nothing and touches nothing.
set -euo pipefail

# What building the programs needs; their Debian package also the firmware's compiler
# (scripts/package.sh takes only these: KELVARA_DEPS=package).
build_packages=(
  build-essential cmake ninja-build pkg-config dpkg-dev
  libgsl-dev
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-svg-dev libgl1-mesa-dev qt6-translations-l10n
  qt6-httpserver-dev qt6-websockets-dev libqrencode-dev
  locales
  help2man
)
# The Arduino firmware the package ships: for the package and the tests, not for a run.
firmware_packages=(gcc-avr avr-libc)
packages=(
  "${build_packages[@]}"
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation fonts-dejavu-core
  xvfb xauth x11-utils imagemagick poppler-utils
  shared-mime-info libxml2-utils
  jq
)
if [ "${KELVARA_DEPS:-}" == "package" ]; then
  packages=("${build_packages[@]}" "${firmware_packages[@]}")
elif [ "${KELVARA_MINIMAL_DEPS:-0}" != "1" ]; then
  # Extra tools for the hardening part of the test run.
  packages+=(clang libclang-rt-14-dev mingw-w64 g++-mingw-w64-x86-64)
  # The checks of the Debian package and the Windows zip.
  packages+=(lintian appstream desktop-file-utils man-db zip)
  # The Arduino firmware's simulated board and its flashing (the firmware itself is built
  # with the build set).
  packages+=("${firmware_packages[@]}" simavr libsimavr-dev avrdude)
  # The class view's page in a real browser.
  packages+=(chromium)
  # A measurement saved back by a spreadsheet, and read as its numbers (headless, seconds).
  packages+=(libreoffice-calc-nogui)
fi
# KELVARA_DEPS_LIST=1: the packages chosen, one a line, and nothing installed.
if [ "${KELVARA_DEPS_LIST:-0}" == "1" ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "Missing packages: ${missing[*]}" >&2
  echo "Run this script as root, or install sudo." >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
