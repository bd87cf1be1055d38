#!/usr/bin/env bash
# check_deb.sh BUILD_FOLDER APP_ID: the one Debian package under BUILD_FOLDER holds exactly the
# program's files, says what it needs, and passes lintian (no error), desktop-file-validate and
# appstreamcli validate.
set -euo pipefail
builds=$1 id=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

# One package, besides the working copy CPack keeps in its own folder.
mapfile -t debs < <(find "$builds" -name _CPack_Packages -prune -o -name '*.deb' -print | sort)
[ ${#debs[@]} -eq 1 ] || fail "${#debs[@]} packages under $builds, not one: ${debs[*]}"
deb=${debs[0]}
echo "package: $deb ($(stat -c %s "$deb") bytes)"

field() { dpkg-deb --field "$deb" "$1"; }
for f in Package Version Architecture Section Installed-Size Depends Recommends; do
  echo "  $f: $(field "$f")"
done
[ "$(field Package)" = slide-puzzle ] || fail "package name"
[ "$(field Section)" = games ] || fail "section"
[ "$(field Recommends)" = qt6-wayland ] || fail "Recommends"
depends=$(field Depends)
for lib in libc6 libjpeg62-turbo libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6; do
  [[ ", $depends" == *", $lib "* || ", $depends" == *", $lib" ]] || fail "Depends lacks $lib: $depends"
done
[[ "$depends" != *font* ]] || fail "Depends names a font, which the program brings itself: $depends"

# Exactly these files, no more.
expected=(
  usr/bin/puzzle
  usr/games/puzzle
  "usr/share/applications/$id.desktop"
  usr/share/doc/slide-puzzle/changelog.gz
  usr/share/doc/slide-puzzle/copyright
  "usr/share/icons/hicolor/128x128/apps/$id.png"
  "usr/share/icons/hicolor/16x16/apps/$id.png"
  "usr/share/icons/hicolor/22x22/apps/$id.png"
  "usr/share/icons/hicolor/24x24/apps/$id.png"
  "usr/share/icons/hicolor/256x256/apps/$id.png"
  "usr/share/icons/hicolor/32x32/apps/$id.png"
  "usr/share/icons/hicolor/48x48/apps/$id.png"
  "usr/share/icons/hicolor/64x64/apps/$id.png"
  "usr/share/icons/hicolor/scalable/apps/$id.svg"
  usr/share/man/man6/puzzle.6.gz
  "usr/share/metainfo/$id.metainfo.xml"
)
actual=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | sort)
diff <(printf '%s\n' "${expected[@]}" | sort) <(echo "$actual") >&2 || fail "the package's files differ (- expected, + found)"
echo "files: ${#expected[@]}, as expected"
link=$(dpkg-deb --contents "$deb" | awk '$6 == "./usr/bin/puzzle" {print $1, $8}')
[ "$link" = "lrwxrwxrwx ../games/puzzle" ] || fail "/usr/bin/puzzle is not a link to the game: $link"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb --extract "$deb" "$unpacked"
desktop-file-validate "$unpacked/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
echo "desktop-file-validate: no complaint"
# Opened from a file manager with a picture: the file goes to the game as its argument.
grep -qx 'Exec=puzzle %f' "$unpacked/usr/share/applications/$id.desktop" || fail "the menu entry passes no file"
grep -qx 'MimeType=image/jpeg;image/png;' "$unpacked/usr/share/applications/$id.desktop" ||
  fail "the menu entry offers the game for no pictures"
echo "menu entry: opens JPEG and PNG pictures"
appstreamcli validate --no-net --explain "$unpacked/usr/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
copyright=$unpacked/usr/share/doc/slide-puzzle/copyright
head -n1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "copyright is not in the machine-readable format"
for f in 'Files: \*' 'Files: resources/photo.jpg' 'Files: resources/fonts/PuzzleGothic-Regular.otf' \
         'License: Expat' 'License: CC-BY-SA-3.0' 'License: OFL-1.1'; do
  grep -qx "$f" "$copyright" || fail "copyright lacks '$f'"
done
echo "copyright: the code, the photograph and the font, with their licences"

# lintian: no error; its warnings and notes are shown.
lintian --fail-on error --display-info "$deb" || fail "lintian"
echo "lintian: no error"
echo "1 passed, 0 failed"
