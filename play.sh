#!/usr/bin/env bash
# play.sh: installs what is missing, builds the game (and nothing else) and starts it. With no
# display, starts it on a private virtual display served over VNC on 127.0.0.1 only.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/packages.sh

ensure_packages "${BUILD_PACKAGES[@]}"
cmake --preset release >/dev/null
cmake --build --preset release --target puzzle
game=$PWD/build/release/window/puzzle

# A Wayland session (the game is a native Wayland client), or an X display that answers.
wayland=${WAYLAND_DISPLAY:-}
[ -n "$wayland" ] && [[ "$wayland" != /* ]] && wayland=${XDG_RUNTIME_DIR:-/nonexistent}/$wayland
if [ -n "$wayland" ] && [ -S "$wayland" ]; then
  exec "$game"
elif [ -n "${DISPLAY:-}" ] && { ! command -v xdpyinfo >/dev/null || xdpyinfo >/dev/null 2>&1; }; then
  exec "$game"
fi

echo "No display found: starting the game on a private virtual display, served over VNC."
ensure_packages "${HEADLESS_PACKAGES[@]}"
exec scripts/headless.sh "$game"
