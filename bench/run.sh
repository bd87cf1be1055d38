#!/usr/bin/env bash
# run.sh: builds the game and the benchmark's helpers (release), and prints start-up, memory and
# idle CPU figures beside the floors and the peer (sgt-fifteen, installed when
# missing), then what a picture of the player's own costs at start, beside libjpeg's djpeg.
# RUNS=N sets the number of runs per figure (default 9); LABEL=PROGRAM arguments add other builds
# of the game to the same start-up runs (bench/startup.py); bench/pictures.py measures pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" libx11-dev libxdamage-dev sgt-puzzles \
  libjpeg-turbo-progs
cmake --preset release -DPUZZLE_BUILD_BENCH=ON >/dev/null
cmake --build --preset release
/usr/bin/python3 bench/startup.py build/release "$@"
exec /usr/bin/python3 bench/pictures.py build/release
