#!/usr/bin/env bash
# headless.sh PROGRAM: runs PROGRAM on a private Xvfb display with a window manager, and serves
# that display over VNC on 127.0.0.1 only, with a one-time password. Stops everything when the
# program ends or on Ctrl-C.
set -euo pipefail
program=$1

work=$(mktemp -d)
chmod 700 "$work"
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# A free display number, chosen by the server itself.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp -auth "$work/xauth" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

openbox >"$work/openbox.log" 2>&1 &
pids+=($!)

# A random password, kept in a file only this user can read, never on a command line.
password=$(head -c 12 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 8)
x11vnc -storepasswd "$password" "$work/vncpass" >/dev/null 2>&1
port=5900
while (exec 9<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do port=$((port + 1)); done
x11vnc -display "$DISPLAY" -localhost -rfbport "$port" -rfbauth "$work/vncpass" -forever -shared \
  -quiet -o "$work/x11vnc.log" >/dev/null 2>&1 &
pids+=($!)

cat <<MSG

  The game is running on display $DISPLAY, served by VNC on 127.0.0.1:$port only.
  Connect with a VNC viewer on this machine:   vncviewer 127.0.0.1:$port
  From another machine, tunnel it first:        ssh -L $port:127.0.0.1:$port THIS-HOST
  VNC password (for this session only):         $password
  To stop: close the game window, or press Ctrl-C here.

MSG

"$program" &
game=$!
pids+=("$game")
wait "$game"
