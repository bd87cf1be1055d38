#!/usr/bin/env bash
# render.sh: makes the icon's PNGs from puzzle.svg, one per size the desktops and Windows ask for.
# Needs rsvg-convert (Debian: librsvg2-bin). Run it again after changing the SVG, and commit both.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 20 22 24 32 40 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" puzzle.svg --output "puzzle-$size.png"
done
