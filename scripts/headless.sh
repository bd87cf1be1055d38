#!/usr/bin/env bash
# headless.sh PROGRAM: runs PROGRAM on a private Xvfb display with a window manager, and serves
# that display over VNC on 127.0.0.1 only, with a one-time password. Stops everything when the
# program ends or on Ctrl-C.
#
# Nobody else on the machine gets in: the display takes only clients that show its random
# cookie, and VNC only viewers that know the password; both secrets live in files only this user
# can read, and neither is ever an argument of a command, where any user's process list would
# show it. The VNC port is announced only once our own server listens on 127.0.0.1 at it.
# PUZZLE_VNC_PORT sets the first port tried (default 5900).
set -euo pipefail
program=$1

umask 077
work=$(mktemp -d)
pids=()
# Stopping: the last started first (the game, then the VNC server while its display is still
# there, the window manager, the display); whatever has not ended after five seconds is killed,
# so that Ctrl-C never leaves the script waiting on a process stuck in its own clean-up.
cleanup() {
  local i pid alive
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  for _ in $(seq 100); do
    alive=
    for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && alive=1; done
    [ -z "$alive" ] && break
    sleep 0.05
  done
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
fail() { echo "headless.sh: $*" >&2; exit 1; }

# The display's cookie: 16 random bytes, written with xauth before the server starts. The entry
# holds for any display number (family "wild", no number), since the server picks its own
# number; printf is the shell's own, so the cookie is no process's argument.
export XAUTHORITY="$work/xauthority"
: >"$XAUTHORITY"
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
printf 'ffff 0000  0000  0012 4d49542d4d414749432d434f4f4b49452d31 0010 %s\n' "$cookie" |
  xauth -q -f "$XAUTHORITY" nmerge -
unset cookie

# A free display number, chosen by the server itself.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp -auth "$XAUTHORITY" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
export DISPLAY=":$(head -n1 "$work/display")"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir "$XDG_RUNTIME_DIR"
# The server must refuse a client without the cookie; if it took one, stop here.
xdpyinfo >/dev/null 2>&1 || fail "the display $DISPLAY does not take its own cookie"
if XAUTHORITY=/dev/null xdpyinfo >/dev/null 2>&1; then
  fail "the display $DISPLAY lets in clients without its cookie"
fi

openbox >"$work/openbox.log" 2>&1 &
pids+=($!)

# Is PID listening on 127.0.0.1:PORT itself? Its sockets, matched against the kernel's table of
# listening TCP sockets (state 0A) by inode.
listens_on_loopback() {
  local pid=$1 port=$2 want address state inode fd
  want=$(printf '0100007F:%04X' "$port")
  while read -r _ address _ state _ _ _ _ _ inode _; do
    [ "$address" = "$want" ] && [ "$state" = 0A ] || continue
    for fd in /proc/"$pid"/fd/*; do
      [ "$(readlink "$fd" 2>/dev/null)" = "socket:[$inode]" ] && return 0
    done
  done </proc/net/tcp
  return 1
}

# A random password, never on a command line: the shell writes it into a file only this user can
# read, which x11vnc reads and removes. Ports are tried in turn until x11vnc itself listens on
# 127.0.0.1 at one; a port some other socket holds is passed over.
password=$(head -c 12 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 8)
port=${PUZZLE_VNC_PORT:-5900}
last=$((port + 20))
vnc=
while [ "$port" -lt "$last" ]; do
  if ! (exec 9<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    printf '%s\n' "$password" >"$work/vncpass"
    x11vnc -display "$DISPLAY" -auth "$XAUTHORITY" -localhost -noipv6 -rfbport "$port" \
      -passwdfile "rm:$work/vncpass" -forever -shared -quiet -o "$work/x11vnc.log" \
      >/dev/null 2>&1 &
    vnc=$!
    for _ in $(seq 100); do
      listens_on_loopback "$vnc" "$port" && break 2
      kill -0 "$vnc" 2>/dev/null || break
      sleep 0.05
    done
    kill "$vnc" 2>/dev/null || true
    wait "$vnc" 2>/dev/null || true
    vnc=
  fi
  port=$((port + 1))
done
if [ -z "$vnc" ]; then
  cat "$work/x11vnc.log" >&2 2>/dev/null || true
  fail "no port from ${PUZZLE_VNC_PORT:-5900} to $((last - 1)) could be served on 127.0.0.1 alone"
fi
pids+=("$vnc")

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
