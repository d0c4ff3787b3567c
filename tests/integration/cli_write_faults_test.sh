#!/usr/bin/env bash
# Every writer of kelvara-cli against every way a write fails: a device that is full
# (/dev/full), a full file system (a tiny tmpfs, as root only), the file-size limit
# (ulimit -f) and a pipe whose reader has gone. Each must end with exit code 4, say why in
# one German line on standard error, and leave whole lines only: the count the message
# names, every line with its line end.
set -u
cli=$1
locales=${2:-}
[ -d "$locales/de_DE.UTF-8" ] && export LOCPATH=$locales
work=$(mktemp -d)
mounted=""
cleanup() {
    [ -n "$mounted" ] && umount "$mounted"
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# A program that writes a line per step until it is stopped.
{ printf '[Wekta]\r\nPROGRAMM\r\n Wiederhole\r\n\t Schreibe Eine Zeile der Ausgabe\r\n Bis Zahl = 1\r\nENDE.\r\n'; } >"$work/endless.kvp"
record=("$cli" record yt --simulation --time-base 0 --sweeps 0)
run=("$cli" run "$work/endless.kvp" --simulation --turbo 5)

# The file holds whole lines only, as many as the message says.
whole_lines() { # name, file, line end ('\r\n' or '\n'), message
    local name=$1 file=$2 ending=$3 message=$4
    local lines n
    n=$(sed -n 's/.*nach Zeile \([0-9]*\) .*/\1/p' <<<"$message")
    lines=$(wc -l <"$file")
    [ "$n" == "$lines" ] || fail "$name: the message names line $n, the file holds $lines lines"
    if [ -s "$file" ]; then
        [ "$(tail -c 1 "$file" | od -An -c | tr -d ' ')" == '\n' ] || fail "$name: the file ends in a cut line"
        if [ "$ending" == '\r\n' ]; then
            [ "$(grep -c $'\r$' "$file")" -eq "$lines" ] || fail "$name: a line without CR LF"
        fi
    fi
}

# name | locale | exit code | message on standard error (start) | what to check | command
check() {
    local name=$1 locale=$2 want=$3 message=$4 file=$5 ending=$6
    shift 6
    LC_ALL=$locale "$@" 2>"$work/err" </dev/null
    local rc=$?
    [ "$rc" -eq "$want" ] || fail "$name: exit code $rc, expected $want ($(cat "$work/err"))"
    local got
    got=$(grep -v -e '^Hardware: ' -e 'warning: setlocale' "$work/err")
    [[ "$got" == "$message"* ]] || fail "$name: standard error said
$got
expected the line to begin with
$message"
    [ "$(grep -vc -e '^Hardware: ' -e 'warning: setlocale' "$work/err")" -eq 1 ] || fail "$name: more than one line: $got"
    [ -n "$file" ] && whole_lines "$name" "$file" "$ending" "$got"
}

de=de_DE.UTF-8
incomplete="kelvara-cli record: Messung nicht vollständig gespeichert"
output="kelvara-cli run: Ausgabe nicht vollständig geschrieben"

check "record --output into /dev/full" $de 4 \
    "$incomplete: Kein Platz auf dem Gerät, nach Zeile 0 in \"/dev/full\"" "" "" \
    "${record[@]}" --output /dev/full
check "record --output - into /dev/full" $de 4 \
    "$incomplete: Kein Platz auf dem Gerät, nach Zeile 0 der Standardausgabe" "" "" \
    sh -c '"$@" >/dev/full' - "${record[@]}" --output -
check "record's lines into /dev/full" C 4 \
    "$incomplete: No space left on device, nach Zeile 0 der Standardausgabe" "" "" \
    sh -c '"$@" >/dev/full' - "${record[@]}"
check "run into /dev/full" $de 4 \
    "$output: Kein Platz auf dem Gerät, nach Zeile 0 der Standardausgabe" "" "" \
    sh -c '"$@" >/dev/full' - "${run[@]}"
check "run --final into /dev/full" $de 4 \
    "$output: Kein Platz auf dem Gerät, nach Zeile 0 der Standardausgabe" "" "" \
    sh -c '"$@" >/dev/full' - "$cli" run "$work/endless.kvp" --simulation --turbo 5 --final --max-seconds 0.2

check "record --output over the size limit" $de 4 "$incomplete: Datei zu groß, nach Zeile" "$work/limit.csv" '\r\n' \
    sh -c 'ulimit -f 1; exec "$@" >/dev/null' - "${record[@]}" --output "$work/limit.csv"
check "record --output - over the size limit" $de 4 "$incomplete: Datei zu groß, nach Zeile" "$work/limit-out.csv" '\r\n' \
    sh -c 'ulimit -f 1; exec "$@" >"$0"' "$work/limit-out.csv" "${record[@]}" --output -
check "record's lines over the size limit" $de 4 "$incomplete: Datei zu groß, nach Zeile" "$work/limit.txt" '\n' \
    sh -c 'ulimit -f 1; exec "$@" >"$0"' "$work/limit.txt" "${record[@]}"
check "run over the size limit" $de 4 "$output: Datei zu groß, nach Zeile" "$work/limit-run.txt" '\n' \
    sh -c 'ulimit -f 1; exec "$@" >"$0"' "$work/limit-run.txt" "${run[@]}"
# sh counts the limit in blocks of 512 bytes.
[ "$(wc -c <"$work/limit-run.txt")" -gt 450 ] || fail "run over the size limit: the file stops short of the limit"

check "record xy --output into /dev/full" $de 4 \
    "$incomplete: Kein Platz auf dem Gerät, nach Zeile 0 in \"/dev/full\"" "" "" \
    "$cli" record xy --simulation --speed 0 --output /dev/full
check "record bit over the size limit" $de 4 "$incomplete: Datei zu groß, nach Zeile" "$work/limit-bit.csv" '\r\n' \
    sh -c 'ulimit -f 1; exec "$@" >/dev/null' - "$cli" record bit --simulation --time-base 0 --sweeps 0 \
    --output "$work/limit-bit.csv"

# The short answers of ports and detect, with no box anywhere, so that detect finds none.
nobox=(env KELVARA_COM1= KELVARA_COM2= KELVARA_COM3= KELVARA_COM4= KELVARA_USB_DIR="$work/no-usb")
check "ports into /dev/full" $de 4 \
    "kelvara-cli ports: Ausgabe nicht vollständig geschrieben: Kein Platz auf dem Gerät, nach Zeile 0 der Standardausgabe" \
    "" "" sh -c '"$@" >/dev/full' - "${nobox[@]}" "$cli" ports
check "detect into /dev/full" C 4 \
    "kelvara-cli detect: Ausgabe nicht vollständig geschrieben: No space left on device, nach Zeile 0 der Standardausgabe" \
    "" "" sh -c '"$@" >/dev/full' - "${nobox[@]}" "$cli" detect
# Too short to reach a size limit; a closed standard output fails them as surely.
check "ports with standard output closed" C 4 \
    "kelvara-cli ports: Ausgabe nicht vollständig geschrieben: Bad file descriptor, nach Zeile 0 der Standardausgabe" \
    "" "" sh -c '"$@" >&-' - "${nobox[@]}" "$cli" ports
check "detect with standard output closed" $de 4 \
    "kelvara-cli detect: Ausgabe nicht vollständig geschrieben: Ungültiger Dateideskriptor, nach Zeile 0 der Standardausgabe" \
    "" "" sh -c '"$@" >&-' - "${nobox[@]}" "$cli" detect

# The listing of the experiments, as long as a page or two.
check "versuche into /dev/full" $de 4 \
    "kelvara-cli versuche: Ausgabe nicht vollständig geschrieben: Kein Platz auf dem Gerät, nach Zeile 0 der Standardausgabe" \
    "" "" sh -c '"$@" >/dev/full' - "$cli" versuche

# A name that reaches a terminal shows its control characters instead of obeying them.
check "an --output name with an escape in it" $de 2 \
    "kelvara-cli record: die Datei \"$work/nix/a^[[31m.csv\" kann nicht angelegt werden: Datei oder Verzeichnis nicht gefunden" \
    "" "" "${record[@]}" --output "$work/nix/a"$'\e'"[31m.csv"

# A pipe whose reader has gone after two lines: no death by SIGPIPE.
check "record's lines into a closed pipe" $de 4 \
    "$incomplete: Der Empfänger hat die Verbindung geschlossen, nach Zeile" "" "" \
    bash -c '"$@" | head -n 2 >/dev/null; exit "${PIPESTATUS[0]}"' - "${record[@]}"
check "record --output - into a closed pipe" $de 4 \
    "$incomplete: Der Empfänger hat die Verbindung geschlossen, nach Zeile" "" "" \
    bash -c '"$@" | head -n 2 >/dev/null; exit "${PIPESTATUS[0]}"' - "${record[@]}" --output -
check "record --output FILE, its lines into a closed pipe" $de 4 \
    "$incomplete: Der Empfänger hat die Verbindung geschlossen, nach Zeile" "" "" \
    bash -c '"$@" | head -n 2 >/dev/null; exit "${PIPESTATUS[0]}"' - "${record[@]}" --output "$work/piped.csv"
whole_lines "the file beside a closed pipe" "$work/piped.csv" '\r\n' "nach Zeile $(wc -l <"$work/piped.csv") "
check "run into a closed pipe" $de 4 \
    "$output: Der Empfänger hat die Verbindung geschlossen, nach Zeile" "" "" \
    bash -c '"$@" | head -n 2 >/dev/null; exit "${PIPESTATUS[0]}"' - "${run[@]}"

# A full file system: a tmpfs of 64 KiB, filled up to its last page.
if [ "$(id -u)" -eq 0 ] && mkdir "$work/disk" && mount -t tmpfs -o size=64k tmpfs "$work/disk" 2>/dev/null; then
    mounted="$work/disk"
    fill() {
        rm -f "$mounted"/*
        dd if=/dev/zero of="$mounted/filler" bs=4096 count=64 2>/dev/null
        truncate -s -4096 "$mounted/filler"
    }
    fill
    check "record --output onto a full disk" $de 4 "$incomplete: Kein Platz auf dem Gerät, nach Zeile" \
        "$mounted/yt.csv" '\r\n' sh -c 'exec "$@" >/dev/null' - "${record[@]}" --output "$mounted/yt.csv"
    [ "$(wc -l <"$mounted/yt.csv")" -gt 100 ] || fail "record --output onto a full disk: the rows before the fault are gone"
    fill
    check "run onto a full disk" $de 4 "$output: Kein Platz auf dem Gerät, nach Zeile" "$mounted/run.txt" '\n' \
        sh -c 'exec "$@" >"$0"' "$mounted/run.txt" "${run[@]}"
    [ "$(wc -l <"$mounted/run.txt")" -gt 100 ] || fail "run onto a full disk: the lines before the fault are gone"
else
    echo "SKIP: a full file system needs root to mount a tmpfs"
fi

[ "$failures" -eq 0 ] && echo "every failed write ends with code 4, its reason and whole lines"
exit $((failures > 0))
