#!/usr/bin/env bash
# Builds the Debian package kelvara_<version>_<arch>.deb of the three programs, with the
# distribution's compiler and hardening flags, in its own build folder (build-deb/, or
# $KELVARA_PACKAGE_BUILD_DIR), and puts it into the top folder (or $KELVARA_PACKAGE_OUT).
# The build talks on stderr; stdout gets only the path of the package.
#   sudo apt install ./kelvara_*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KELVARA_PACKAGE_BUILD_DIR:-$root/build-deb}
out=${KELVARA_PACKAGE_OUT:-$root}
"$root/scripts/install-deps.sh"

if [ ! -f "$build/build.ninja" ]; then
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKELVARA_BUILD_TESTS=OFF -DKELVARA_BUILD_BENCH=OFF -DKELVARA_REQUIRE_MAN_PAGES=ON -DKELVARA_REQUIRE_FIRMWARE=ON \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
fi
# The man pages carry the date of the last commit, so a rebuild gives the same package.
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
  SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct)
  export SOURCE_DATE_EPOCH
fi
cmake --build "$build" -- -j"$(nproc)" >&2
rm -f "$build"/kelvara_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/kelvara_*.deb)
mkdir -p "$out"
[ "$(cd "$out" && pwd)" == "$(cd "$build" && pwd)" ] || cp "$deb" "$out/"
echo "$out/$(basename "$deb")"
