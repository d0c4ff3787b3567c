#!/usr/bin/env bash
# Every refused call of kelvara-cli and kelvara-box names what it refused and what is
# allowed, and ends with the exit code of a wrong call.
set -u
cli=$1
box=$2
window=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
printf 'PROGRAMM\r\nENDE.\r\n' >"$work/leer.kvp"

# name | expected first line of standard error | the call; @ stands for the work folder
while IFS='|' read -r name want call; do
    [ -z "$name" ] && continue
    # Without the window (a build without it) its rows begin with a blank: skipped.
    [[ -z "$window" && "$call" == " "* ]] && continue
    want=${want//@/$work/}
    # shellcheck disable=SC2086  # the call is split into its words on purpose
    ${call//@/$work/} >"$work/out" 2>"$work/err" </dev/null
    rc=$?
    got=$(head -n 1 "$work/err")
    [ "$rc" -eq 2 ] || { echo "FAIL: $name: exit code $rc, expected 2" >&2; failures=$((failures + 1)); }
    [ "$got" == "$want" ] || { echo "FAIL: $name: stderr began with
$got
expected
$want" >&2; failures=$((failures + 1)); }
    [ -s "$work/out" ] && { echo "FAIL: $name: wrote to stdout" >&2; failures=$((failures + 1)); }
done <<TABLE
unknown command|kelvara-cli: unbekannter Befehl "messen": erlaubt sind run, record, ports, detect, fit, versuche, flash-arduino und help|$cli messen
unknown recorder|kelvara-cli record: unbekannter Schreiber "zt": erlaubt sind yt, xy und bit|$cli record zt
detect argument|kelvara-cli detect: unerwartetes Argument "--confirmed": erlaubt sind --confirm und --help|$cli detect --confirmed
ports argument|kelvara-cli ports: unerwartetes Argument "COM1": erlaubt ist nur --help|$cli ports COM1
run turbo out of range|kelvara-cli run: --turbo 9: erlaubt sind 0 bis 5|$cli run @leer.kvp --simulation --turbo 9
run turbo without value|kelvara-cli run: --turbo: der Wert fehlt; erlaubt sind 0 bis 5|$cli run @leer.kvp --simulation --turbo
run seconds without value|kelvara-cli run: --max-seconds: der Wert fehlt; erlaubt sind 0 bis 31536000|$cli run @leer.kvp --max-seconds
run negative seconds|kelvara-cli run: --max-seconds -1: erlaubt sind 0 bis 31536000|$cli run @leer.kvp --max-seconds -1
run unknown option|kelvara-cli run: unbekannte Angabe "--schnell": erlaubt sind --turbo N, --max-seconds S, --simulation, --final, --versuch NAME, --param NAME=WERT, --help und eine Programmdatei|$cli run @leer.kvp --schnell
run unknown experiment|kelvara-cli run: unbekannter Versuch "rx": erlaubt sind rc, temperatur, ampel, pendel, generator und aufzug|$cli run @leer.kvp --versuch rx
run experiment value out of range|kelvara-cli run: Versuch rc: R=4,7G: erlaubt sind 100 Ohm bis 10 MOhm|$cli run @leer.kvp --versuch rc --param R=4,7G
run experiment value given first|kelvara-cli run: Versuch rc: C=0,5n: erlaubt sind 1 nF bis 1 F|$cli run @leer.kvp --param C=0,5n --versuch=rc
run experiment value not a number|kelvara-cli run: Versuch pendel: L=lang: keine Zahl; erlaubt sind 0,1 m bis 10 m|$cli run @leer.kvp --versuch pendel --param L=lang
run experiment unknown parameter|kelvara-cli run: Versuch ampel: unbekannter Parameter "R": erlaubt sind taster|$cli run @leer.kvp --versuch ampel --param R=1k
run experiment no assignment|kelvara-cli run: Versuch rc: "R" ist keine Zuweisung NAME=WERT; Parameter: R und C|$cli run @leer.kvp --versuch rc --param R
run experiment without value|kelvara-cli run: --versuch: der Wert fehlt; erlaubt sind die Versuche von kelvara-cli versuche|$cli run @leer.kvp --versuch
run parameter without value|kelvara-cli run: --param: der Wert fehlt; erlaubt sind NAME=WERT|$cli run @leer.kvp --versuch rc --param
run parameter without experiment|kelvara-cli run: --param gilt nur mit --versuch NAME|$cli run @leer.kvp --param R=1k
record yt unknown experiment|kelvara-cli record yt: unbekannter Versuch "RC-Glied": erlaubt sind rc, temperatur, ampel, pendel, generator und aufzug|$cli record yt --versuch RC-Glied
record xy choice refused|kelvara-cli record xy: Versuch generator: form=eckig: erlaubt sind sinus, dreieck und rechteck|$cli record xy --versuch generator --param form=eckig
record bit whole number refused|kelvara-cli record bit: Versuch aufzug: seed=-1: erlaubt sind ganze Zahlen von 0 bis 2147483647|$cli record bit --versuch aufzug --param seed=-1
record parameter without experiment|kelvara-cli record bit: --param gilt nur mit --versuch NAME|$cli record bit --param seed=1
versuche argument|kelvara-cli versuche: unerwartetes Argument "rc": erlaubt ist nur --help|$cli versuche rc
window unknown experiment|kelvara: unbekannter Versuch "rx": erlaubt sind rc, temperatur, ampel, pendel, generator und aufzug|$window --versuch rx
window experiment value out of range|kelvara: Versuch rc: R=1: erlaubt sind 100 Ohm bis 10 MOhm|$window @leer.kvp --versuch=rc --param R=1
window experiment without value|kelvara: --versuch: der Wert fehlt|$window --versuch
window parameter without experiment|kelvara: --param gilt nur mit --versuch NAME|$window --param R=1k
run second file|kelvara-cli run: zweite Programmdatei "@b.kvp": erlaubt ist eine|$cli run @leer.kvp @b.kvp
record value missing|kelvara-cli record yt: --time-base: der Wert fehlt; erlaubt sind 0 bis 22|$cli record yt --simulation --time-base
record text value missing|kelvara-cli record bit: --trigger: der Wert fehlt|$cli record bit --simulation --trigger
record flag with a value|kelvara-cli record xy: ungültige Angabe "--simulation=1"|$cli record xy --simulation=1
pretrigger without trigger|kelvara-cli record yt: --pretrigger 10: ein Vorlauf braucht eine Auslösung (--trigger)|$cli record yt --simulation --pretrigger 10
detect after the options|kelvara-cli detect: unerwartetes Argument "--confirm": erlaubt sind --confirm und --help|$cli detect -- --confirm
box option without value|kelvara-box: --kind: der Wert fehlt (siehe --help)|$box --kind
box stray argument|kelvara-box: unbekanntes Argument sios: erlaubt sind --kind ART, --link PFAD, --baud RATE, --usb N, --versuch NAME, --param NAME=WERT und --help|$box sios
box unknown experiment|kelvara-box: unbekannter Versuch "xyz": erlaubt sind rc, temperatur, ampel, pendel, generator und aufzug|$box --kind sios --link @tty --versuch xyz
box experiment value out of range|kelvara-box: Versuch rc: R=5G: erlaubt sind 100 Ohm bis 10 MOhm|$box --kind zelle --link @tty --versuch rc --param R=5G
box experiment unknown parameter|kelvara-box: Versuch rc: unbekannter Parameter "L": erlaubt sind R und C|$box --kind sios --link @tty --versuch rc --param R=1k --param L=1
box experiment parameter without value|kelvara-box: --param: der Wert fehlt (siehe --help)|$box --kind sios --link @tty --versuch rc --param
box parameter without experiment|kelvara-box: --param gilt nur mit --versuch NAME (siehe --help)|$box --kind sios --link @tty --param R=1k
box usb experiment refused|kelvara-box: Versuch generator: form=zickzack: erlaubt sind sinus, dreieck und rechteck|$box --kind compulab-usb --usb 7 --versuch generator --param form=zickzack
TABLE
[ "$failures" -eq 0 ] && echo "all refusals name the value and what is allowed"
exit $((failures > 0))
