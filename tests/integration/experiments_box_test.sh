#!/usr/bin/env bash
# kelvara-box --versuch as a user meets it: the emulated box with an experiment behind it,
# found by kelvara-cli's search on a pseudo-terminal or on the USB stand-in, a program
# run against it, breaches on the box's standard error.
set -u
cli=$1
box=$2
examples=$3
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
export LC_ALL=C KELVARA_COM1= KELVARA_COM2= KELVARA_COM3= KELVARA_COM4= KELVARA_USB_DIR="$work/usb"
unset KELVARA_TRACE

# Starts kelvara-box with the given arguments, its output in $work/NAME.out and .err,
# and waits until it says it is ready (or gives up after about five seconds). Its
# standard input stays open (the USB box ends with it).
start_box() { # name, arguments...
    local name=$1 fd
    shift
    mkfifo "$work/$name.in"
    exec {fd}<>"$work/$name.in"
    "$box" "$@" >"$work/$name.out" 2>"$work/$name.err" <"$work/$name.in" &
    pids+=($!)
    for _ in $(seq 500); do
        grep -qE '^(ready |usb [0-9]+: serving )' "$work/$name.out" && return 0
        kill -0 "${pids[-1]}" 2>/dev/null || break
        sleep 0.01
    done
    fail "$name: the box did not get ready: $(cat "$work/$name.err")"
    return 1
}

# Ends the box started last, so that the next search does not find it.
stop_box() {
    kill "${pids[-1]}" 2>/dev/null
    wait "${pids[-1]}" 2>/dev/null
    unset 'pids[-1]'
}

# The lines "TIME COUNTS" of the charging program follow 255 (1 - e^-t) for R C = 1 s:
# each reading is taken a little after its time, never before it.
check_charging() { # name, counts per volt
    local name=$1 cpv=$2
    awk -v cpv="$cpv" -v name="$name" '
        function f(t) { v = 5 * cpv * (1 - exp(-t)); return v > 255 ? 255 : v }
        NF == 2 && $1 ~ /^[0-9.]+$/ {
            n++
            if ($2 < f($1) - 3 || $2 > f($1 + 0.25) + 3) { printf "%s: %s %s is off the curve (%.1f)\n", name, $1, $2, f($1); bad++ }
            if ($2 + 1 < last) { printf "%s: falls at %s\n", name, $1; bad++ }
            last = $2
        }
        END {
            if (n < 40) { printf "%s: only %d readings\n", name, n; bad++ }
            if (last < 250 && cpv == 51) { printf "%s: ends at %d, not charged\n", name, last; bad++ }
            exit bad > 0
        }' "$work/$name.run" >&2 || fail "$name: the charging curve"
}

# A SIOS on COM1 with the capacitor behind it.
if start_box sios --kind sios --link "$work/com1" --versuch rc --param R=10k --param C=100u; then
    KELVARA_COM1="$work/com1" "$cli" run "$examples/versuche/rc_laden.kvp" --turbo 5 >"$work/sios.run" 2>"$work/sios.cli"
    rc=$?
    [ "$rc" -eq 0 ] || fail "sios: exit code $rc ($(cat "$work/sios.cli"))"
    head -n 1 "$work/sios.run" | grep -q KONDENSATOR || fail "sios: the program did not run: $(cat "$work/sios.cli")"
    check_charging sios 51
    grep -q '^outputs 1$' "$work/sios.out" || fail "sios: the box was not given output 0"
    stop_box
fi

# A Zelle counts 102 a volt: the same curve twice as steep, up to its 2,5 V.
if start_box zelle --kind zelle --link "$work/com2" --versuch rc; then
    KELVARA_COM2="$work/com2" "$cli" run "$examples/versuche/rc_laden.kvp" --turbo 5 >"$work/zelle.run" 2>"$work/zelle.cli"
    check_charging zelle 102
    stop_box
fi

# A CompuLAB on the USB stand-in.
if start_box usb --kind compulab-usb --usb 0 --versuch rc; then
    "$cli" run "$examples/versuche/rc_laden.kvp" --turbo 5 >"$work/usb.run" 2>"$work/usb.cli"
    check_charging usb 51
    stop_box
fi

# The traffic light: a program with both greens gets the breach line on the box's standard error.
if start_box ampel --kind camface --link "$work/com3" --versuch ampel; then
    KELVARA_COM3="$work/com3" "$cli" run "$examples/versuche/ampel_fehler.kvp" --turbo 5 >"$work/ampel.run" 2>"$work/ampel.cli"
    for _ in $(seq 300); do grep -q "Fehler bei" "$work/ampel.err" && break; sleep 0.01; done
    grep -qE '^Fehler bei [0-9]+,[0-9]{2} s: Autos und Fußgänger haben gleichzeitig Grün$' "$work/ampel.err" ||
        fail "ampel: no breach line: $(cat "$work/ampel.err")"
    [ "$(grep -c 'Fehler bei' "$work/ampel.err")" -eq 1 ] || fail "ampel: the breach is reported once"
    stop_box
fi

[ "$failures" -eq 0 ] && echo "the experiments answer behind the emulated boxes"
exit "$failures"
