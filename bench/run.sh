#!/usr/bin/env bash
# run.sh: builds the game and the benchmark's helpers (release), and prints start-up, memory and
# idle CPU figures beside the floors and the peer (sgt-fifteen, installed when
# missing). RUNS=N sets the number of runs per figure (default 9); LABEL=PROGRAM arguments add
# other builds of the game to the same runs (bench/startup.py).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" libx11-dev libxdamage-dev sgt-puzzles
cmake --preset release -DPUZZLE_BUILD_BENCH=ON >/dev/null
cmake --build --preset release
exec /usr/bin/python3 bench/startup.py build/release "$@"
