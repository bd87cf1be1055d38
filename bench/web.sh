#!/usr/bin/env bash
# web.sh: builds the page for browsers and prints its files' sizes and, in headless Chromium, its
# start-up times beside the floor pages. RUNS=N sets the number of rounds per figure (default 7).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensure_packages python3 python3-pil "${WEB_PACKAGES[@]}"
cmake --preset web >/dev/null
cmake --build --preset web
bash tests/web/install.sh
exec /usr/bin/python3 bench/web.py build/web/page
