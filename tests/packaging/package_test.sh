#!/usr/bin/env bash
# The Debian package as a school's admin gets it: what it holds, its control data, the
# programs run from the unpacked files, the menu entry, the AppStream data, the man pages,
# and lintian. Every lintian warning left must be explained in docs/packaging.md.
# Usage: package_test.sh DEB SOURCE_DIR
set -u
deb=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Contents: the programs and their desktop, man and doc files, nothing else (no tests,
# no benchmarks), all under /usr and owned by root.
dpkg-deb -c "$deb" >"$work/list" || { echo "FAIL: dpkg-deb -c $deb" >&2; exit 1; }
awk '{print $6}' "$work/list" | sed 's|/$||' | sort >"$work/paths"
for path in usr/bin/kelvara usr/bin/kelvara-cli usr/bin/kelvara-box \
            usr/share/applications/kelvara.desktop \
            usr/share/icons/hicolor/scalable/apps/kelvara.svg \
            usr/share/mime/packages/kelvara-programs.xml \
            usr/share/metainfo/de.kelvara.kelvara.metainfo.xml \
            usr/share/man/man1/kelvara.1.gz usr/share/man/man1/kelvara-cli.1.gz \
            usr/share/man/man1/kelvara-box.1.gz \
            usr/share/doc/kelvara/copyright usr/share/doc/kelvara/changelog.gz \
            usr/share/kelvara/firmware/kelvara-sios-atmega328p.hex \
            usr/share/kelvara/firmware/kelvara-sios-atmega2560.hex \
            usr/share/kelvara/firmware/arduino.md usr/share/kelvara/firmware/arduino-verdrahtung.svg; do
    grep -qx "\./$path" "$work/paths" || fail "not in the package: /$path"
done
grep -v '^\./usr' "$work/paths" | grep -vx '\.' | grep . && fail "files outside /usr"
[ "$(grep -c '^\./usr/bin/' "$work/paths")" -eq 3 ] || fail "usr/bin holds: $(grep '^\./usr/bin/' "$work/paths")"
awk '$2 != "root/root"' "$work/list" | grep . && fail "files not owned by root"

# Control data: Depends computed from the binaries plus the two packages they load at
# run time; no maintainer scripts (the triggers of the desktop and MIME tools suffice).
depends=$(dpkg-deb -f "$deb" Depends)
for package in fonts-liberation qt6-translations-l10n libqt6widgets6 libc6; do
    [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package: $depends"
done
dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E 'preinst|postinst|prerm|postrm' && fail "maintainer scripts"
[ "$(dpkg-deb -f "$deb" Package)" == kelvara ] || fail "package name"
version=$(dpkg-deb -f "$deb" Version)
[[ $(basename "$deb") == "kelvara_${version}_$(dpkg-deb -f "$deb" Architecture).deb" ]] || fail "file name $deb"

# The unpacked programs run: an example program on the simulation, and --version.
root=$work/root
dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg-deb -x $deb" >&2; exit 1; }
got=$(KELVARA_USB_DIR="$work/no-usb" "$root/usr/bin/kelvara-cli" run "$src/examples/lauflicht.kvp" --simulation --turbo 5)
[ "$(printf '%s\n' "$got" | head -n 1)" == LAUFLICHT ] && [ "$(printf '%s\n' "$got" | tail -n 1)" == FERTIG ] &&
    [ "$(printf '%s\n' "$got" | grep -c '^LICHT ')" -eq 8 ] || fail "kelvara-cli run from the package: $got"
for program in kelvara kelvara-cli kelvara-box; do
    out=$(env -u DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/$program" --version)
    [ "$out" == "$program (Turbo Kelvara 2000) $version" ] || fail "$program --version: $out"
done

# The Arduino firmware: Intel HEX (CR LF line ends, as avr-objcopy writes it) ending in
# its end record, the guide beside it naming both files, and flash-arduino finding the
# package's file beside its own program (a stand-in avrdude records its arguments).
for hex in "$root"/usr/share/kelvara/firmware/kelvara-sios-*.hex; do
    [ -f "$hex" ] || continue
    tr -d '\r' <"$hex" | grep -qvE '^:[0-9A-F]+$' && fail "$(basename "$hex") has lines that are no Intel HEX"
    [ "$(tail -n 1 "$hex" | tr -d '\r')" == ":00000001FF" ] || fail "$(basename "$hex") lacks its end record"
    grep -q "$(basename "$hex")" "$root/usr/share/kelvara/firmware/arduino.md" || fail "arduino.md does not name $(basename "$hex")"
done
mkdir -p "$work/fake-bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >"%s"\n' "$work/avrdude-args" >"$work/fake-bin/avrdude"
chmod +x "$work/fake-bin/avrdude"
PATH="$work/fake-bin" "$root/usr/bin/kelvara-cli" flash-arduino /dev/ttyACM0 >/dev/null 2>&1 ||
    fail "kelvara-cli flash-arduino from the package"
grep -qx "flash:w:$root/usr/share/kelvara/firmware/kelvara-sios-atmega328p.hex:i" "$work/avrdude-args" 2>/dev/null ||
    fail "flash-arduino did not take the package's firmware: $(cat "$work/avrdude-args" 2>/dev/null)"

# The menu entry without hints or warnings; AppStream data valid, and naming what the
# package really holds.
entry=$root/usr/share/applications/kelvara.desktop
metainfo=$root/usr/share/metainfo/de.kelvara.kelvara.metainfo.xml
out=$(desktop-file-validate "$entry" 2>&1) && [ -z "$out" ] || fail "desktop-file-validate: $out"
out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
for binary in $(xmllint --xpath '//provides/binary/text()' "$metainfo"); do
    [ -x "$root/usr/bin/$binary" ] || fail "metainfo names a binary the package lacks: $binary"
done
mime_types=$(xmllint --xpath '//*[local-name()="mime-type"]/@type' "$root/usr/share/mime/packages/kelvara-programs.xml" |
             sed -n 's/^ *type="\([^"]*\)"$/\1/p' | sort)
[ "$(xmllint --xpath '//provides/mediatype/text()' "$metainfo" | tr ' ' '\n' | sort)" == "$mime_types" ] ||
    fail "metainfo media types differ from the MIME file: $mime_types"
[ "$(xmllint --xpath 'string(//launchable)' "$metainfo")" == kelvara.desktop ] || fail "launchable"
[ "$(xmllint --xpath 'string(//release/@version)' "$metainfo")" == "$version" ] || fail "metainfo release"
[ "$(xmllint --xpath 'count(//summary[@xml:lang="de"])' "$metainfo")" -eq 1 ] || fail "German summary"

# Man pages: German headings, the options from --help, and clean for man itself.
for program in kelvara kelvara-cli kelvara-box; do
    page=$root/usr/share/man/man1/$program.1.gz
    zcat "$page" >"$work/page" || { fail "$program.1.gz is not gzip"; continue; }
    for heading in BEZEICHNUNG ÜBERSICHT BESCHREIBUNG OPTIONEN; do
        grep -q "^\.SH \"*$heading" "$work/page" || fail "$program(1) has no $heading"
    done
    grep -q '^\\fB\\-v\\fR, \\fB\\-\\-version\\fR$' "$work/page" || fail "$program(1) lacks --version"
    grep -q "^$program \\\\- " "$work/page" || fail "$program(1) has no name line"
    out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$out" ] || fail "man warns about $program(1): $out"
done

# Lintian: no error, and every warning explained in docs/packaging.md.
lintian "$deb" >"$work/lintian" 2>"$work/lintian-stderr"
lintian_rc=$?
grep '^E: ' "$work/lintian" && fail "lintian errors"
[ "$lintian_rc" -eq 0 ] || grep -q '^E: ' "$work/lintian" || fail "lintian did not run: $(cat "$work/lintian-stderr")"
for tag in $(sed -n 's/^W: [^ ]* \([a-z0-9-]*\).*/\1/p' "$work/lintian" | sort -u); do
    grep -q "\`$tag\`" "$src/docs/packaging.md" || fail "lintian warning $tag is not explained in docs/packaging.md"
done

[ "$failures" -eq 0 ] && echo "all package checks passed"
exit $((failures > 0))
