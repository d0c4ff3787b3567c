#!/usr/bin/env bash
# --help and --version of the three programs as a user (and help2man) calls them: the
# text on standard output, exit code 0, no display needed. kelvara-box without a kind
# names the kinds it plays. The window still takes a program file and Qt's own options.
# Usage: program_info_test.sh VERSION EXAMPLES KELVARA KELVARA_CLI KELVARA_BOX
set -u
version=$1
examples=$2
shift 2
kelvara=$1
cli=$2
box=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Runs without any display; sets rc, and leaves the output in $work/out and $work/err.
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$@" >"$work/out" 2>"$work/err"
    rc=$?
}

for program in "$@"; do
    name=$(basename "$program")
    for option in --help -h; do
        run "$program" "$option"
        [ "$rc" -eq 0 ] || fail "$name $option: exit code $rc ($(cat "$work/err"))"
        [ -s "$work/err" ] && fail "$name $option wrote to stderr: $(cat "$work/err")"
        head -n 1 "$work/out" | grep -q "^Aufruf: $name " || fail "$name $option: first line $(head -n 1 "$work/out")"
        grep -q -- "--version" "$work/out" || fail "$name $option does not name --version"
    done
    for option in --version -v; do
        run "$program" "$option"
        [ "$rc" -eq 0 ] || fail "$name $option: exit code $rc"
        [ "$(cat "$work/out")" == "$name (Turbo Kelvara 2000) $version" ] || fail "$name $option: $(cat "$work/out")"
    done
done

# The commands kelvara-cli listed before stay listed, and "help" is --help.
run "$cli" --help
cp "$work/out" "$work/help"
for command in "run DATEI" "record yt|xy|bit" "ports" "detect" "versuche" "help"; do
    grep -q "^  $command " "$work/help" || fail "kelvara-cli --help lost the command $command"
done
run "$cli" help
cmp -s "$work/out" "$work/help" || fail "kelvara-cli help differs from --help"

# The window's help tells of its one command without a window.
run "$kelvara" --help
grep -q -- "^kelvara --export-png " "$work/out" || fail "kelvara --help does not name --export-png"
# Each program's help tells of the experiments without a box.
grep -q -- "^kelvara --versuch NAME " "$work/out" || fail "kelvara --help does not name --versuch"
for help in "$cli run --help" "$cli record yt --help" "$cli record xy --help" "$cli record bit --help" "$box --help"; do
    run $help
    grep -q -- "--versuch NAME" "$work/out" && grep -q -- "--param NAME=WERT" "$work/out" ||
        fail "${help##*/} does not name --versuch and --param"
done

# Every help text fits a terminal of 80 columns, counted in characters, not bytes.
wide() { LC_ALL=C.UTF-8 grep '^.\{81,\}$' "$work/out" | sed "s|^|$1: |"; }
for help in "$kelvara --help" "$cli --help" "$cli run --help" "$cli detect --help" "$cli ports --help" \
    "$cli record yt --help" "$cli record xy --help" "$cli record bit --help" "$cli versuche --help" "$box --help"; do
    run $help
    too_wide=$(wide "${help##*/}")
    [ -z "$too_wide" ] || fail "help wider than 80 columns: $too_wide"
done

# Every kind the help names, serial and USB, is in the message of a missing --kind.
run "$box" --help
kinds=$(awk '/^Serielle Arten:/ {on = 1; next} on && /^$/ {on = 0} on {print $1}' "$work/out")
kinds="$kinds $(sed -n 's/^kelvara-box --kind \([a-z-]*\) --usb N$/\1/p' "$work/out")"
[ "$(echo $kinds | wc -w)" -ge 7 ] || fail "kinds in kelvara-box --help: $kinds"
run "$box" --link "$work/box"
[ "$rc" -eq 2 ] || fail "kelvara-box without --kind: exit code $rc"
grep -q -- "--kind ART fehlt" "$work/err" || fail "kelvara-box without --kind: $(cat "$work/err")"
for kind in $kinds; do
    grep -qE "[ ,]$kind(,| \()" "$work/err" || fail "kelvara-box without --kind does not list $kind: $(cat "$work/err")"
done
[ -e "$work/box" ] && fail "kelvara-box without --kind made its link"
run "$box" --kind sois --link "$work/box"
[ "$rc" -eq 2 ] || fail "kelvara-box --kind sois: exit code $rc"
grep -q '"sois"; Arten: .*sios' "$work/err" || fail "kelvara-box --kind sois: $(cat "$work/err")"

# A program file and Qt's own options are the window's: it starts and reports its first
# frame. "-reverse" holds the letter v: read as short options it would be --version.
for arg in "$examples/lauflicht.kvp" -reverse; do
    err=$(QT_QPA_PLATFORM=offscreen KELVARA_REPORT_STARTUP=1 timeout 20 "$kelvara" "$arg" 2>&1 >/dev/null)
    rc=$?
    [ "$rc" -eq 0 ] && [[ $err == *kelvara-startup* ]] || fail "kelvara $arg: exit code $rc, $err"
done

# An option the window does not know is an error of one line, with a display or without;
# Qt's own options before it are Qt's, and the message names the unknown one.
for args in "--bogus" "--bogus=1 prog.kvp" "-platform offscreen --bogus" "-reverse -bogus"; do
    for display in offscreen none; do
        [ "$display" == none ] && [[ $args != --* ]] && continue # Qt's one-dash options need Qt
        if [ "$display" == none ]; then run "$kelvara" $args
        else QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work timeout 20 "$kelvara" $args >"$work/out" 2>"$work/err"; rc=$?
        fi
        [ "$rc" -eq 2 ] || fail "kelvara $args ($display): exit code $rc"
        [ "$(grep -c . "$work/err")" -eq 1 ] || fail "kelvara $args ($display): not one line: $(cat "$work/err")"
        unknown=$(printf '%s\n' $args | grep -v -e '^-platform$' -e '^offscreen$' -e '^-reverse$' | head -n 1)
        grep -qF "unbekannte Option \"$unknown\"" "$work/err" || fail "kelvara $args ($display): $(cat "$work/err")"
    done
done

[ "$failures" -eq 0 ] && echo "all program info checks passed"
exit $((failures > 0))
