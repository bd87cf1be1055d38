#!/usr/bin/env bash
# check_install.sh BUILD_DIR: installs the build into a staging directory and checks what lands.
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
expected=(
  usr/bin/puzzle
  usr/share/applications/puzzle.desktop
  usr/share/icons/hicolor/16x16/apps/puzzle.png
  usr/share/icons/hicolor/32x32/apps/puzzle.png
)
for f in "${expected[@]}"; do [ -e "$stage/$f" ] || fail "$f not installed"; done
[ -x "$stage/usr/bin/puzzle" ] || fail "the program is not executable"
entry="$stage/usr/share/applications/puzzle.desktop"
grep -qx 'Name=パズル' "$entry" || fail "desktop entry name"
grep -qx 'Exec=puzzle' "$entry" || fail "desktop entry command"
grep -q '^Categories=.*Game;' "$entry" || fail "desktop entry category"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$entry"; fi
extra=$(cd "$stage" && find . -type f | sed 's|^\./||' | sort | grep -v -x -F "$(printf '%s\n' "${expected[@]}")" || true)
[ -z "$extra" ] || fail "unexpected files installed: $extra"
echo "installed: ${expected[*]}"
echo "1 passed, 0 failed"
