#!/usr/bin/env bash
# kelvara-cli run as a user calls it: on the example files and on a few small programs.
set -u
cli=$1
examples=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Writes a program file: the header line, then the given lines, in Windows-1252 with CR LF.
program() {
    local file=$1
    shift
    { printf '[Wekta]\r\nPROGRAMM\r\n'; printf '%s\r\n' "$@"; printf 'ENDE.\r\n'; } | iconv -f UTF-8 -t CP1252 >"$file"
}

expect_run() { # name, expected exit code, expected stdout, command...
    local name=$1 code=$2 want=$3
    shift 3
    local got rc
    got=$("$@" 2>"$work/stderr")
    rc=$?
    [ "$rc" -eq "$code" ] || fail "$name: exit code $rc, expected $code ($(cat "$work/stderr"))"
    [ "$got" == "$want" ] || fail "$name: stdout was
$got
expected
$want"
}

lauflicht=$'LAUFLICHT\nLICHT 1\nLICHT 2\nLICHT 4\nLICHT 8\nLICHT 16\nLICHT 32\nLICHT 64\nLICHT 128\nFERTIG'
expect_run "example at Turbo 5" 0 "$lauflicht" "$cli" run "$examples/lauflicht.kvp" --simulation --turbo 5
expect_run "example with --final" 0 "$lauflicht" "$cli" run "$examples/lauflicht.kvp" --simulation --turbo 5 --final

program "$work/blatt.kvp" " Schreibe Äpfel" " Neues Blatt" " Schreibe Birnen"
expect_run "a new sheet is a form feed" 0 $'ÄPFEL\n\f\nBIRNEN' "$cli" run "$work/blatt.kvp" --simulation --turbo 5
expect_run "--final shows the last sheet" 0 "BIRNEN" "$cli" run "$work/blatt.kvp" --simulation --turbo 5 --final

printf 'Kein Programm\r\nPROGRAMM\r\nENDE.\r\n' >"$work/plain.kvp"
expect_run "a file without the header" 2 "" "$cli" run "$work/plain.kvp" --simulation
grep -q "plain.kvp" "$work/stderr" || fail "the refusal names the file"
[ "$(wc -l <"$work/stderr")" -eq 1 ] || fail "the refusal is one line: $(cat "$work/stderr")"
printf '[Wekta]\r\nDatei=\r\n' >"$work/noprogram.kvp"
expect_run "a file without PROGRAMM" 2 "" "$cli" run "$work/noprogram.kvp" --simulation
expect_run "a missing file" 2 "" "$cli" run "$work/missing.kvp" --simulation
expect_run "a wrong option" 2 "" "$cli" run "$examples/lauflicht.kvp" --turbo 9

program "$work/endlos.kvp" " Wiederhole" " Bis Zahl > 255"
expect_run "--max-seconds ends an endless program" 3 "" "$cli" run "$work/endlos.kvp" --simulation --turbo 5 --max-seconds 0.5
program "$work/endlos2.kvp" " Schreibe los" " Wiederhole" " Bis Zahl > 255"
expect_run "--final after --max-seconds" 3 "LOS" "$cli" run "$work/endlos2.kvp" --simulation --turbo 5 --final --max-seconds 0.3

program "$work/taste.kvp" " Wiederhole" " Bis Tastendruck" " Schreibe Taste" " SignalTon"
got=$(printf 'x' | "$cli" run "$work/taste.kvp" --simulation --turbo 5 --max-seconds 30 2>"$work/stderr")
rc=$?
[ "$rc" -eq 0 ] || fail "a byte on stdin is a key press: exit code $rc"
[ "$got" == "TASTE" ] || fail "a byte on stdin is a key press: stdout $got"
[ "$(cat "$work/stderr")" == $'\a' ] || fail "SignalTon rings the bell on stderr"

"$cli" run --help | grep -q -- "--max-seconds" || fail "--help names the options"

[ "$failures" -eq 0 ] && echo "all run_command checks passed"
exit $((failures > 0))
