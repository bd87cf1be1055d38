#!/usr/bin/env bash
# render.sh: makes the icon's PNGs from puzzle.svg, one per size the desktops, Windows and the web
# page (180 for phones' home screens, 192 and 512 for the web app manifest) ask for.
# Needs rsvg-convert (Debian: librsvg2-bin). Run it again after changing the SVG, and commit both.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 20 22 24 32 40 48 64 128 180 192 256 512; do
  rsvg-convert --width "$size" --height "$size" puzzle.svg --output "puzzle-$size.png"
done
