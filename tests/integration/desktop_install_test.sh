#!/bin/sh
# Installs the build into a scratch prefix as `cmake --install` does for a user, then
# checks that the menu entry, the icon and the MIME types fit together: a .kvp or .wkt
# file maps to a type the entry opens with `kelvara %f`.
set -eu
build="$1"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

entry="$prefix/share/applications/kelvara.desktop"
mime="$prefix/share/mime/packages/kelvara-programs.xml"
icon="$prefix/share/icons/hicolor/scalable/apps/kelvara.svg"
for f in "$entry" "$mime" "$icon" "$prefix/bin/kelvara"; do
  [ -f "$f" ] || fail "not installed: $f"
done

grep -qx 'Exec=kelvara %f' "$entry" || fail "Exec line"
grep -qx 'Icon=kelvara' "$entry" || fail "Icon line"
grep -qx 'Type=Application' "$entry" || fail "Type line"
types=$(sed -n 's/^MimeType=//p' "$entry" | tr ';' ' ')
[ -n "$types" ] || fail "no MimeType line"

if command -v xmllint >/dev/null 2>&1; then
  xmllint --noout "$mime" "$icon" || fail "XML not well-formed"
fi

# The install rebuilds the prefix's MIME cache where the tool is there.
if command -v update-mime-database >/dev/null 2>&1; then
  globs="$prefix/share/mime/globs2"
  [ -f "$globs" ] || fail "the install did not rebuild the MIME cache"
  kvp=$(sed -n 's/^[0-9]*:\([^:]*\):\*\.kvp$/\1/p' "$globs")
  wkt=$(sed -n 's/^[0-9]*:\([^:]*\):\*\.wkt$/\1/p' "$globs")
  [ -n "$kvp" ] && [ -n "$wkt" ] || fail "globs for .kvp/.wkt missing"
  for t in $kvp $wkt; do
    case " $types " in *" $t "*) ;; *) fail "the entry does not open $t" ;; esac
  done
fi
# A dock matches the running window to the entry by its WM_CLASS: the entry names the
# class the window has.
if command -v xvfb-run >/dev/null 2>&1 && command -v xprop >/dev/null 2>&1; then
  wmclass=$(sed -n 's/^StartupWMClass=//p' "$entry")
  [ -n "$wmclass" ] || fail "no StartupWMClass line"
  cat >"$prefix/wm_class.sh" <<'SCRIPT'
kelvara=$1
KELVARA_COM1= KELVARA_COM2= KELVARA_COM3= KELVARA_COM4= KELVARA_USB_DIR=/nonexistent "$kelvara" >/dev/null 2>&1 &
pid=$!
for _ in $(seq 1 300); do # until the window is mapped, at most 30 s
  id=$(xwininfo -root -tree 2>/dev/null | grep '"TurboKelvara 2000": (' | grep -v ' 1x1+' | awk '{print $1}' | head -n 1)
  [ -n "$id" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$id" ] && xprop -id "$id" WM_CLASS
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null || true
SCRIPT
  got=$(env -u QT_QPA_PLATFORM xvfb-run -a sh "$prefix/wm_class.sh" "$prefix/bin/kelvara")
  case "$got" in
    *", \"$wmclass\""*) ;;
    *) fail "the window's WM_CLASS ($got) is not the entry's StartupWMClass ($wmclass)" ;;
  esac
fi
echo "desktop integration ok"
