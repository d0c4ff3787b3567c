#!/usr/bin/env bash
# Packs kelvara-cli.exe of a Windows cross-build with its German LIESMICH.txt and the
# licence (in Windows line ends) into kelvara-cli-<version>-windows-x64.zip in that build folder,
# then lists the zip to check it. Prints the zip's path as its last line.
# Usage: scripts/windows-zip.sh BUILD_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
exe=$build/src/cli/kelvara-cli.exe
[ -f "$exe" ] || { echo "no $exe: build the Windows cross-compile first" >&2; exit 1; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
name=kelvara-cli-$version-windows-x64
stage=$build/zip/$name
rm -rf "$build/zip" "$build/$name.zip"
mkdir -p "$stage"
cp "$exe" "$stage/"
sed 's/\r*$/\r/' "$root/packaging/windows/LIESMICH.txt" >"$stage/LIESMICH.txt"
sed 's/\r*$/\r/' "$root/LICENSE" >"$stage/LICENSE.txt"
(cd "$build/zip" && zip -q -9 -X -r "../$name.zip" "$name")

listing=$(cd "$build" && cmake -E tar tf "$name.zip")
for f in "$name/kelvara-cli.exe" "$name/LIESMICH.txt" "$name/LICENSE.txt"; do
  printf '%s\n' "$listing" | grep -qx "$f" || { echo "FAIL: $f not in $name.zip" >&2; exit 1; }
done
# A Windows program, not one for this machine.
head -c 2 "$stage/kelvara-cli.exe" | grep -q '^MZ' || { echo "FAIL: kelvara-cli.exe is no Windows program" >&2; exit 1; }
echo "$build/$name.zip"
