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
echo "desktop integration ok"
