#!/usr/bin/env bash
# web.sh: builds the page for browsers and prints its files' sizes and, in headless Chromium, its
# start-up times beside the floor pages (RUNS=N rounds per figure, default 7); then Lighthouse's
# figures for the page beside the floor page, served by the README's nginx block, on the mobile and
# desktop presets (LIGHTHOUSE_RUNS=N runs each, default 5; LIGHTHOUSE_RUNS=0 leaves it out).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensure_packages python3 python3-pil "${WEB_PACKAGES[@]}"
cmake --preset web >/dev/null
cmake --build --preset web
bash scripts/npm_install.sh tests/web
/usr/bin/python3 bench/web.py build/web/page
if [ "${LIGHTHOUSE_RUNS:-5}" != 0 ]; then
  bash scripts/npm_install.sh bench/lighthouse
  RUNS="${LIGHTHOUSE_RUNS:-5}" exec /usr/bin/python3 bench/lighthouse.py build/web/page
fi
