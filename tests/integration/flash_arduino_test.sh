#!/usr/bin/env bash
# kelvara-cli flash-arduino with a stand-in avrdude on PATH that records how it was
# called: the board's programmer and speed, the port, the build's .hex; without avrdude
# it says what to install; avrdude's failure is passed on.
# Usage: flash_arduino_test.sh KELVARA_CLI FIRMWARE_DIR
set -u
cli=$1
firmware=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

mkdir -p "$work/bin" "$work/none"
cat >"$work/bin/avrdude" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$@" >"$work/args"
exit \${FAKE_AVRDUDE_EXIT:-0}
SCRIPT
chmod +x "$work/bin/avrdude"

expect_args() { # name, expected arguments one a line, command...
    local name=$1 want=$2
    shift 2
    rm -f "$work/args"
    local out rc
    out=$(PATH="$work/bin" "$@" 2>"$work/err")
    rc=$?
    [ "$rc" -eq 0 ] || fail "$name: exit code $rc ($(cat "$work/err"))"
    [ "$(cat "$work/args" 2>/dev/null)" == "$want" ] || fail "$name: avrdude got
$(cat "$work/args" 2>/dev/null)
expected
$want"
    [[ "$out" == "Firmware aufgespielt: "* ]] || fail "$name: stdout $out"
}

uno=$(realpath "$firmware/kelvara-sios-atmega328p.hex")
mega=$(realpath "$firmware/kelvara-sios-atmega2560.hex")
expect_args "Uno by default" "$(printf '%s\n' -p atmega328p -c arduino -b 115200 -P /dev/ttyACM0 -U "flash:w:$uno:i")" \
    "$cli" flash-arduino /dev/ttyACM0
expect_args "Nano, old bootloader" "$(printf '%s\n' -p atmega328p -c arduino -b 57600 -P /dev/ttyUSB0 -U "flash:w:$uno:i")" \
    "$cli" flash-arduino --board=nano-alt /dev/ttyUSB0
expect_args "Mega" "$(printf '%s\n' -p atmega2560 -c wiring -b 115200 -D -P /dev/ttyACM1 -U "flash:w:$mega:i")" \
    "$cli" flash-arduino /dev/ttyACM1 --board mega
printf ':00000001FF\n' >"$work/own.hex"
expect_args "a file of one's own" "$(printf '%s\n' -p atmega328p -c arduino -b 115200 -P /dev/ttyACM0 -U "flash:w:$work/own.hex:i")" \
    "$cli" flash-arduino /dev/ttyACM0 --firmware "$work/own.hex"

expect_refusal() { # name, exit code, text on standard error, command...
    local name=$1 code=$2 text=$3
    shift 3
    rm -f "$work/args"
    "$@" >/dev/null 2>"$work/err"
    local rc=$?
    [ "$rc" -eq "$code" ] || fail "$name: exit code $rc, expected $code"
    grep -qF -- "$text" "$work/err" || fail "$name: standard error lacks \"$text\": $(cat "$work/err")"
}
expect_refusal "without avrdude" 2 "sudo apt install avrdude" env PATH="$work/none" "$cli" flash-arduino /dev/ttyACM0
expect_refusal "avrdude fails" 1 "avrdude hat nicht aufgespielt (Exit-Code 1)" \
    env PATH="$work/bin" FAKE_AVRDUDE_EXIT=1 "$cli" flash-arduino /dev/ttyACM0
expect_refusal "no port" 2 "der PORT fehlt" env PATH="$work/bin" "$cli" flash-arduino
expect_refusal "two ports" 2 "nur ein PORT" env PATH="$work/bin" "$cli" flash-arduino /dev/ttyACM0 /dev/ttyACM1
expect_refusal "unknown board" 2 "--board due: erlaubt sind uno, nano, nano-alt und mega" \
    env PATH="$work/bin" "$cli" flash-arduino /dev/ttyACM0 --board due
expect_refusal "missing file" 2 "keine lesbare Datei" env PATH="$work/bin" "$cli" flash-arduino /dev/ttyACM0 --firmware "$work/nope.hex"
[ -e "$work/args" ] && fail "avrdude was called for a refused call"

[ "$failures" -eq 0 ] && echo "all flash-arduino checks passed"
exit $((failures > 0))
