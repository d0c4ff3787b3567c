#!/usr/bin/env bash
# kelvara-cli with --versuch as a user calls it: the example programs against the
# experiments (the charging curve, the two-point controller within its band, the traffic
# light with and without a breach), a recording of the generator, and the listing.
# The runs take real time; they run side by side.
set -u
cli=$1
examples=$2/versuche
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
export LC_ALL=C
unset KELVARA_TRACE

run() { # name, arguments...
    local name=$1
    shift
    "$cli" "$@" >"$work/$name.out" 2>"$work/$name.err" </dev/null
    echo $? >"$work/$name.rc"
}
run rc run "$examples/rc_laden.kvp" --versuch rc --param R=4,7k --param C=212,77u --turbo 5 &
# Fast enough for a test: a time constant of 8 s instead of 120 s.
run regler run "$examples/zweipunktregler.kvp" --versuch temperatur --param tau=8 --param Tt=0,1 \
    --param rauschen=0 --turbo 5 --max-seconds 12 &
run ampel run "$examples/ampel.kvp" --versuch ampel --param taster=1 --turbo 5 --max-seconds 9 &
run ampel_fehler run "$examples/ampel_fehler.kvp" --versuch ampel --turbo 5 &
run generator record yt --versuch generator --param f=5 --param form=dreieck --time-base 0 --channel A \
    --output "$work/generator.csv" &
wait

code() { cat "$work/$1.rc"; }

# The charging curve: R C = 4,7 kOhm x 212,77 uF = 1 s, read a little after each time.
[ "$(code rc)" -eq 0 ] || fail "rc: exit code $(code rc): $(cat "$work/rc.err")"
awk '
    function f(t) { return 255 * (1 - exp(-t)) }
    NF == 2 && $1 ~ /^[0-9.]+$/ {
        n++
        if ($2 < f($1) - 3 || $2 > f($1 + 0.25) + 3) { printf "rc: %s %s is off the curve (%.1f)\n", $1, $2, f($1); bad++ }
        last = $2
    }
    END { if (n < 40 || last < 250) { printf "rc: %d readings, the last %d\n", n, last; bad++ }; exit bad > 0 }
' "$work/rc.out" >&2 || fail "rc: the charging curve"
[ -s "$work/rc.err" ] && fail "rc: wrote to standard error: $(cat "$work/rc.err")"
# The evaluation of that recording: a charging fit gives back the time constant R·C
# (4,7 kOhm · 212,77 µF = 1,000 s) within 1 %, where the build has the fits.
if "$cli" fit --help >/dev/null 2>&1; then
    grep -E '^[0-9.]+ [0-9]+$' "$work/rc.out" >"$work/rc.tab"
    "$cli" fit "$work/rc.tab" --model aufladung --json >"$work/rc.fit" 2>&1 || fail "rc: fit: $(cat "$work/rc.fit")"
    tau=$(sed -n 's/.*"tau": {"value": \([^,]*\),.*/\1/p' "$work/rc.fit")
    awk -v t="$tau" 'BEGIN { exit !(t > 0.99 && t < 1.01) }' || fail "rc: fitted tau '$tau' is not 1 s within 1 %"
fi

# The controller: once the band is reached, the temperature stays in it, give or take
# what the heater adds or the loss takes between two readings (up to two degrees, five
# counts, at this speed).
[ "$(code regler)" -eq 3 ] || fail "regler: exit code $(code regler), expected 3 (time ran out)"
awk '
    NF == 2 && $1 ~ /^[0-9.]+$/ {
        if ($2 >= 115) inside = 1
        if (inside) { n++; if ($2 < 109 || $2 > 146) { printf "regler: %s %s out of the band\n", $1, $2; bad++ } }
        if ($2 < 115 && inside) low++
        if ($2 > 140) high++
    }
    END {
        if (n < 10) { printf "regler: only %d readings in the band\n", n; bad++ }
        if (!low || !high) { printf "regler: never switched both ways (%d low, %d high)\n", low, high; bad++ }
        exit bad > 0
    }' "$work/regler.out" >&2 || fail "regler: the band"

# The traffic light: the example lets a walker cross without a breach; both greens give
# the one line of the breach.
[ "$(code ampel)" -eq 3 ] || fail "ampel: exit code $(code ampel), expected 3"
grep -q "GEHEN" "$work/ampel.out" || fail "ampel: no walker crossed: $(cat "$work/ampel.out")"
[ -s "$work/ampel.err" ] && fail "ampel: a breach: $(cat "$work/ampel.err")"
[ "$(code ampel_fehler)" -eq 0 ] || fail "ampel_fehler: exit code $(code ampel_fehler)"
grep -qE '^Fehler bei 1,[0-9]{2} s: Autos und Fußgänger haben gleichzeitig Grün$' "$work/ampel_fehler.err" ||
    fail "ampel_fehler: no breach line: $(cat "$work/ampel_fehler.err")"
[ "$(wc -l <"$work/ampel_fehler.err")" -eq 1 ] || fail "ampel_fehler: one line: $(cat "$work/ampel_fehler.err")"

# A recording of a 5 Hz triangle over one second: five rises through the middle, and the
# measurement file names the experiment as its hardware.
[ "$(code generator)" -eq 0 ] || fail "generator: exit code $(code generator): $(cat "$work/generator.err")"
grep -qx "Versuch: Funktionsgenerator (ohne Box)" "$work/generator.err" || fail "generator: status line: $(cat "$work/generator.err")"
rises=$(awk 'NF == 2 { up = $2 > 2.5; if (up && seen && !was) n++; was = up; seen = 1 } END { print n + 0 }' "$work/generator.out")
[ "$rises" -ge 4 ] && [ "$rises" -le 5 ] || fail "generator: $rises rises in a second at 5 Hz"
awk 'NF == 2 && ($2 < 0.4 || $2 > 4.6) { bad++ } END { exit bad > 0 }' "$work/generator.out" ||
    fail "generator: beyond 2,5 V +- 2 V"
grep -q "Versuch: Funktionsgenerator (ohne Box)" "$work/generator.csv" || fail "generator: the file's hardware"

# The listing: every experiment, and each parameter with its default and range.
"$cli" versuche >"$work/list" 2>&1 || fail "versuche: exit code $?"
for name in rc temperatur ampel pendel generator aufzug; do
    grep -q "^$name: " "$work/list" || fail "versuche: no $name"
done
grep -qx "      Vorgabe 10 kOhm, erlaubt 100 Ohm bis 10 MOhm" "$work/list" || fail "versuche: R of rc"
grep -qx "      Vorgabe sinus, erlaubt sinus, dreieck und rechteck" "$work/list" || fail "versuche: form of generator"

[ "$failures" -eq 0 ] && echo "kelvara-cli runs and records on the experiments"
exit "$failures"
