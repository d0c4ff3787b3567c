#!/usr/bin/env bash
# The package sets of scripts/install-deps.sh: the Debian package is built with the build
# set alone (no cross compiler, no sanitizer runtime, no test tools), which still holds
# what its build runs; the full set holds everything of the build set.
# Usage: install_deps_test.sh ROOT
set -u
root=$1
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

package=$(KELVARA_DEPS=package KELVARA_DEPS_LIST=1 "$root/scripts/install-deps.sh") || fail "no list of the package set"
full=$(KELVARA_DEPS_LIST=1 "$root/scripts/install-deps.sh") || fail "no list of the full set"
for p in clang libclang-rt-14-dev mingw-w64 g++-mingw-w64-x86-64 lintian libgtest-dev xvfb libreoffice-calc-nogui; do
    printf '%s\n' "$package" | grep -qx "$p" && fail "the package build installs $p"
    printf '%s\n' "$full" | grep -qx "$p" || fail "the full set lost $p"
done
# scripts/run.sh builds and starts the programs only: no firmware, no browser.
run=$(KELVARA_MINIMAL_DEPS=1 KELVARA_DEPS_LIST=1 "$root/scripts/install-deps.sh") || fail "no list of the run set"
for p in gcc-avr avr-libc simavr chromium libreoffice-calc-nogui; do
    printf '%s\n' "$run" | grep -qx "$p" && fail "scripts/run.sh installs $p"
    printf '%s\n' "$full" | grep -qx "$p" || fail "the full set lost $p"
done
for p in build-essential cmake ninja-build qt6-base-dev qt6-svg-dev help2man locales dpkg-dev gcc-avr avr-libc; do
    printf '%s\n' "$package" | grep -qx "$p" || fail "the package build lacks $p"
done
while read -r p; do
    printf '%s\n' "$full" | grep -qx "$p" || fail "the full set lacks $p of the package set"
done <<<"$package"
# scripts/package.sh asks for the package set, not the full one.
grep -q '^KELVARA_DEPS=package "$root/scripts/install-deps.sh"$' "$root/scripts/package.sh" ||
    fail "scripts/package.sh does not install the package set"

[ "$failures" -eq 0 ] && echo "install-deps sets ok"
exit $((failures > 0))
