#!/usr/bin/env bash
# The window's measurement hooks as bench/ uses them: the start-up report after the first
# frame, on the page asked for, and an exit of its own.
# Usage: measurement_hooks_test.sh KELVARA
set -euo pipefail
kelvara=$1
export QT_QPA_PLATFORM=offscreen
fail() { echo "FAIL: $*" >&2; exit 1; }

report() { # extra environment...
    local err status=0
    err=$(env "$@" KELVARA_REPORT_STARTUP=1 timeout 20 "$kelvara" 2>&1 >/dev/null) || status=$?
    [ "$status" -eq 0 ] || fail "exit status $status: $err"
    printf '%s\n' "$err" | grep '^kelvara-startup '
}

line=$(report) || fail "no report"
[[ $line =~ ^kelvara-startup\ monotonic_ns=([0-9]+)\ rss_kb=([0-9]+)\ page=([0-9]+)$ ]] || fail "report: $line"
first=${BASH_REMATCH[1]}
[ "${BASH_REMATCH[2]}" -gt 1000 ] || fail "resident memory: $line"
[ "${BASH_REMATCH[3]}" -eq 0 ] || fail "the window opens on the about page: $line"

for page in 1 5; do
    line=$(report KELVARA_START_PAGE=$page) || fail "no report on page $page"
    [[ $line == *" page=$page" ]] || fail "page $page asked for: $line"
done
# The time is the monotonic clock's: a later start reports a later time.
[[ $line =~ monotonic_ns=([0-9]+) ]] && [ "${BASH_REMATCH[1]}" -gt "$first" ] || fail "time: $line after $first"
# A page that does not exist leaves the window where it was.
line=$(report KELVARA_START_PAGE=9) || fail "no report on page 9"
[[ $line == *" page=0" ]] || fail "page 9 asked for: $line"
echo "ok"
