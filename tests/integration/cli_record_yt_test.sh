#!/usr/bin/env bash
# kelvara-cli record yt on the simulation, as a user runs it from a terminal.
# Usage: cli_record_yt_test.sh KELVARA_CLI [LOCALE_DIR]
set -euo pipefail
cli=$1
locales=${2:-}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Every line a sample: seconds from 0.00 upwards, then one voltage per chosen channel.
check_sweep() { # file fields
    awk -v fields="$2" -F'\t' '
        NF != fields { print "bad line " NR ": " $0; exit 1 }
        { for (i = 1; i <= NF; ++i) if ($i !~ /^[0-9]+\.[0-9][0-9]$/) { print "bad number " NR ": " $0; exit 1 } }
        NR == 1 && $1 != "0.00" { print "first time " $1; exit 1 }
        NR > 1 && $1 + 0 < last { print "time going back at " NR; exit 1 }
        { last = $1 + 0 }
        END { if (NR < 1 || NR > 50 || last > 1.0) { print NR " samples up to " last; exit 1 } }' "$1"
}

export LC_ALL=C
"$cli" record yt --simulation --time-base 0 --channel A >"$out/a.txt" || fail "one sweep exited $?"
check_sweep "$out/a.txt" 2 || fail "one sweep of input A"

"$cli" record yt --simulation --time-base 0 --channel AB --sweeps 2 >"$out/ab.txt" || fail "two sweeps exited $?"
[ "$(grep -c '^$' "$out/ab.txt")" -eq 1 ] || fail "two sweeps need one empty line between them"
sed '/^$/,$d' "$out/ab.txt" >"$out/first.txt"
sed '1,/^$/d' "$out/ab.txt" >"$out/second.txt"
check_sweep "$out/first.txt" 3 || fail "first of two sweeps"
check_sweep "$out/second.txt" 3 || fail "second of two sweeps"

# Continuous until interrupted: the output so far is complete and the command ends cleanly.
"$cli" record yt --simulation --time-base 0 --channel B --sweeps 0 >"$out/cont.txt" &
pid=$!
for _ in $(seq 200); do
    [ "$(grep -c '^$' "$out/cont.txt" || true)" -ge 1 ] && break
    sleep 0.1
done
kill -INT "$pid"
wait "$pid" || fail "continuous recording ended with $? after an interrupt"
[ "$(grep -c '^$' "$out/cont.txt")" -ge 1 ] || fail "continuous recording never began a second sweep"
sed '/^$/,$d' "$out/cont.txt" >"$out/cfirst.txt"
check_sweep "$out/cfirst.txt" 2 || fail "first sweep of continuous recording"

if [ -n "$locales" ] && [ -d "$locales/de_DE.UTF-8" ]; then
    LOCPATH=$locales LC_ALL=de_DE.UTF-8 "$cli" record yt --simulation --time-base 0 >"$out/de.txt"
    grep -qE '^0,00	[0-9]+,[0-9][0-9]	[0-9]+,[0-9][0-9]$' "$out/de.txt" || fail "German numbers: $(head -1 "$out/de.txt")"
    # A limit with a decimal comma, as a German user writes it, for a trigger that never comes.
    code=0
    LOCPATH=$locales LC_ALL=de_DE.UTF-8 "$cli" record yt --simulation --trigger 'A>4,99' --max-seconds 0,3 \
        >/dev/null 2>"$out/limit.err" || code=$?
    [ "$code" -eq 3 ] || fail "--max-seconds 0,3 exited $code"
    grep -qx 'kelvara-cli record: nach 0,3 s abgebrochen, keine Auslösung' "$out/limit.err" ||
        fail "--max-seconds 0,3: $(cat "$out/limit.err")"
fi

"$cli" record yt --help | grep -q -- '--time-base' || fail "--help"
for bad in "--time-base 23" "--time-base x" "--channel C" "--sweeps -1" "--frequenz"; do
    # shellcheck disable=SC2086
    if "$cli" record yt --simulation $bad >/dev/null 2>&1; then fail "accepted $bad"; fi
done
if "$cli" record zz >/dev/null 2>&1; then fail "accepted an unknown recorder"; fi
echo "ok"
