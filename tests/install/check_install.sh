#!/usr/bin/env bash
# check_install.sh BUILD_DIR APP_ID: installs the build into a staging directory and checks what
# lands: the program, its desktop entry and metainfo named after its id, the icon in the hicolor
# theme, the manual page and the documentation, and nothing else.
set -euo pipefail
build=$1 id=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
expected=(
  usr/bin/puzzle
  "usr/share/applications/$id.desktop"
  "usr/share/metainfo/$id.metainfo.xml"
  "usr/share/icons/hicolor/scalable/apps/$id.svg"
  usr/share/man/man6/puzzle.6.gz
  usr/share/doc/slide-puzzle/copyright
  usr/share/doc/slide-puzzle/changelog.gz
)
for size in 16 22 24 32 48 64 128 256; do expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$id.png"); done
for f in "${expected[@]}"; do [ -e "$stage/$f" ] || fail "$f not installed"; done
[ -x "$stage/usr/bin/puzzle" ] || fail "the program is not executable"
entry="$stage/usr/share/applications/$id.desktop"
grep -qx 'Name\[ja\]=パズル' "$entry" || fail "desktop entry name"
grep -qx 'Exec=puzzle %f' "$entry" || fail "desktop entry command (a picture opened with the game)"
grep -qx 'MimeType=image/jpeg;image/png;' "$entry" || fail "desktop entry picture types"
grep -qx "Icon=$id" "$entry" || fail "desktop entry icon"
grep -q '^Categories=.*Game;' "$entry" || fail "desktop entry category"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$stage/usr/share/metainfo/$id.metainfo.xml" ||
  fail "metainfo does not launch the desktop entry"
for size in 16 22 24 32 48 64 128 256; do
  png="$stage/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ "$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3 * 256 + $4, $7 * 256 + $8}')" = "$size $size" ] ||
    fail "the ${size}x${size} icon is not $size pixels square"
done
extra=$(cd "$stage" && find . -type f | sed 's|^\./||' | sort | grep -v -x -F "$(printf '%s\n' "${expected[@]}")" || true)
[ -z "$extra" ] || fail "unexpected files installed: $extra"
echo "installed: ${#expected[@]} files"
echo "1 passed, 0 failed"
