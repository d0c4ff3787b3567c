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

# Files that are no program are refused from their size and kind, before they are read.
# The guard's time is only there so that a hang fails instead of blocking the run.
program "$work/gross.kvp" " Schreibe x"
truncate -s 100M "$work/gross.kvp"
mkfifo "$work/fifo.kvp"
for file in "$work/gross.kvp" "$work/fifo.kvp" /dev/zero; do
    timeout 60 "$cli" run "$file" --simulation --turbo 5 >/dev/null 2>"$work/stderr"
    rc=$?
    [ "$rc" -eq 2 ] || fail "$file: exit code $rc, expected 2 ($(cat "$work/stderr"))"
done
timeout 60 "$cli" run "$work/gross.kvp" --simulation 2>&1 | grep -qx "kelvara-cli run: $work/gross.kvp: kann nicht gelesen werden: zu groß: 100 MB, höchstens 16 MB" ||
    fail "the refusal of a large file names its size and the limit"
timeout 60 "$cli" run "$work/fifo.kvp" --simulation 2>&1 | grep -q ": keine Datei$" || fail "a FIFO is no file"

# Numbers at the edges: each refused with the value and the allowed range, before anything runs.
while IFS='|' read -r args said; do
    # shellcheck disable=SC2086
    got=$("$cli" $args 2>&1 >/dev/null </dev/null)
    rc=$?
    [ "$rc" -eq 2 ] || fail "$args: exit code $rc, expected 2"
    [ "$got" == "$said" ] || fail "$args: said $got"
done <<CASES
run $examples/lauflicht.kvp --simulation --max-seconds inf|kelvara-cli run: --max-seconds inf: erlaubt sind 0 bis 31536000
run $examples/lauflicht.kvp --simulation --max-seconds 1e309|kelvara-cli run: --max-seconds 1e309: erlaubt sind 0 bis 31536000
run $examples/lauflicht.kvp --simulation --max-seconds 1e10|kelvara-cli run: --max-seconds 1e10: erlaubt sind 0 bis 31536000
run $examples/lauflicht.kvp --simulation --max-seconds nan|kelvara-cli run: --max-seconds nan: erlaubt sind 0 bis 31536000
run $examples/lauflicht.kvp --simulation --max-seconds -1|kelvara-cli run: --max-seconds -1: erlaubt sind 0 bis 31536000
run $examples/lauflicht.kvp --simulation --max-seconds 5x|kelvara-cli run: --max-seconds 5x: erlaubt sind 0 bis 31536000
run $examples/lauflicht.kvp --simulation --turbo 9|kelvara-cli run: --turbo 9: erlaubt sind 0 bis 5
run $examples/lauflicht.kvp --simulation --turbo 2.5|kelvara-cli run: --turbo 2.5: erlaubt sind 0 bis 5
run $examples/lauflicht.kvp --simulation --turbo inf|kelvara-cli run: --turbo inf: erlaubt sind 0 bis 5
record yt --simulation --time-base 23|kelvara-cli record yt: --time-base 23: erlaubt sind 0 bis 22
record yt --simulation --sweeps 1e9|kelvara-cli record yt: --sweeps 1e9: erlaubt sind 0 bis 1073741824
record bit --simulation --time-base -1|kelvara-cli record bit: --time-base -1: erlaubt sind 0 bis 22
record bit --simulation --sweeps 99999999999|kelvara-cli record bit: --sweeps 99999999999: erlaubt sind 0 bis 1073741824
record xy --simulation --speed 5|kelvara-cli record xy: --speed 5: erlaubt sind 0 bis 4
record xy --simulation --points 0|kelvara-cli record xy: --points 0: erlaubt sind 1 bis 8190
run $examples/lauflicht.kvp --simulation --max-seconds 0x10|kelvara-cli run: --max-seconds 0x10: erlaubt sind 0 bis 31536000
run $examples/lauflicht.kvp --simulation --max-seconds=1,5,0|kelvara-cli run: --max-seconds 1,5,0: erlaubt sind 0 bis 31536000
run $examples/lauflicht.kvp --simulation --turbo=+1|kelvara-cli run: --turbo +1: erlaubt sind 0 bis 5
record yt --simulation --time-base=0x3|kelvara-cli record yt: --time-base 0x3: erlaubt sind 0 bis 22
CASES
# The options' other forms: --name=value, "--" before a file name that begins with a dash,
# and a decimal comma as a German desktop writes it.
cp "$examples/lauflicht.kvp" "$work/-lauflicht.kvp"
expect_run "--name=value and --" 0 "$lauflicht" "$cli" run --simulation --turbo=5 -- "$work/-lauflicht.kvp"
expect_run "--max-seconds with a comma" 3 "" env LC_ALL=de_DE.UTF-8 "$cli" run "$work/endlos.kvp" --simulation \
    --turbo 5 --max-seconds 0,5
expect_run "a year is still allowed" 0 "$lauflicht" "$cli" run "$examples/lauflicht.kvp" --simulation --turbo 5 --max-seconds 31536000

# Control bytes reach a terminal only as visible characters; a pipe gets them as they are.
program "$work/steuer.kvp" " Schreibe a$(printf '\033')]0;x$(printf '\007')b"
printf '[Wekta]\r\nPROGRAMM\r\n Schreibe c\x81d\te\r\nENDE.\r\n' >"$work/c1.kvp"
expect_run "a pipe gets the bytes" 0 $'A\e]0;X\aB' "$cli" run "$work/steuer.kvp" --simulation --turbo 5
[ "$("$cli" run "$work/c1.kvp" --simulation --turbo 5 | od -An -tx1 | tr -d ' \n')" == "43c2814409450a" ] ||
    fail "a pipe gets the undefined byte as its C1 character"
for file in steuer c1; do
    for final in "" --final; do
        script -qec "$cli run $work/$file.kvp --simulation --turbo 5 $final" /dev/null | tr -d '\r' >"$work/tty.out"
        case $file in
        steuer) want=$'A^[]0;X^GB' ;;
        c1) want=$'C\uFFFDD\tE' ;;
        esac
        [ "$(cat "$work/tty.out")" == "$want" ] || fail "$file on a terminal $final: $(od -c "$work/tty.out")"
    done
done

# Loops and blocks nested deeper than the interpreter holds end the run with a reason.
for kind in loops blocks; do
    case $kind in
    loops) line="Wiederhole" ;;
    blocks) line="Wenn Zahl = 0 Dann" ;;
    esac
    lines=()
    for _ in $(seq 102); do lines+=("$line"); done
    program "$work/deep.kvp" " Schreibe davor" "${lines[@]}"
    expect_run "$kind nested too deep" 6 "DAVOR" "$cli" run "$work/deep.kvp" --simulation --turbo 5
    [ "$(cat "$work/stderr")" == "kelvara-cli run: Programm abgebrochen: zu tief geschachtelt in Zeile 104" ] ||
        fail "$kind nested too deep: stderr said $(cat "$work/stderr")"
done
"$cli" run --help | grep -q "^  6 " || fail "--help names exit code 6"

[ "$failures" -eq 0 ] && echo "all run_command checks passed"
exit $((failures > 0))
