"""test_headless.py HEADLESS_SH: the headless player, as another user of the machine would probe it.

Runs scripts/headless.sh under strace (every command it and its children run, with their
arguments) with a stand-in for the game, while a socket of the test's own holds the first VNC
port without listening on it. Checks that
- the display refuses a client without its cookie, and the game and the window manager have it;
- neither the cookie nor the VNC password is ever an argument of a command;
- the port announced is one where the script's own x11vnc listens, on 127.0.0.1 only, asking for
  the password, and not the port held by the other socket;
- Ctrl-C stops everything it started.
"""
import os
import re
import signal
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
from desktop import wait_for  # noqa: E402

STAND_IN = """#!/bin/sh
# Stands in for the game: tells the test where it runs, proves it can open the display, waits.
printf '%s\\n%s\\n' "$DISPLAY" "$XAUTHORITY" > "$REPORT.tmp"
xdpyinfo > "$REPORT.xdpyinfo" 2>&1 && echo connected >> "$REPORT.tmp"
mv "$REPORT.tmp" "$REPORT"
exec sleep 600
"""


def children(pid):
    try:
        with open(f"/proc/{pid}/task/{pid}/children") as f:
            return [int(p) for p in f.read().split()]
    except FileNotFoundError:
        return []


def descendants(pid):
    found = []
    for child in children(pid):
        found += [child, *descendants(child)]
    return found


def command_of(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return f.read().replace(b"\0", b" ").decode(errors="replace").strip()
    except FileNotFoundError:
        return "(gone)"


def listeners(port):
    """(address, family) of every TCP socket listening on `port`, IPv4 and IPv6."""
    found = []
    for table, family in (("/proc/net/tcp", 4), ("/proc/net/tcp6", 6)):
        try:
            with open(table) as f:
                rows = f.read().splitlines()[1:]
        except FileNotFoundError:
            continue
        for row in rows:
            fields = row.split()
            address, hex_port = fields[1].split(":")
            if int(hex_port, 16) == port and fields[3] == "0A":
                found.append((address, family))
    return found


def rfb_security_types(port):
    """The security types an RFB server on 127.0.0.1:port offers (1 none, 2 VNC password)."""
    with socket.create_connection(("127.0.0.1", port), timeout=5) as s:
        version = s.recv(12)
        assert version.startswith(b"RFB 003."), version
        s.sendall(b"RFB 003.008\n")
        count = s.recv(1)[0]
        return set(s.recv(count)) if count else set()


def xdpyinfo_works(display, xauthority):
    env = dict(os.environ, DISPLAY=display, XAUTHORITY=xauthority)
    return subprocess.run(["xdpyinfo"], env=env, capture_output=True).returncode == 0


def main(script):
    failures = []

    def check(ok, what):
        print(f"{what}: {'ok' if ok else 'FAILED'}", flush=True)
        if not ok:
            failures.append(what)

    work = tempfile.TemporaryDirectory(prefix="puzzle-headless-test-")
    stand_in = os.path.join(work.name, "game")
    with open(stand_in, "w") as f:
        f.write(STAND_IN)
    os.chmod(stand_in, 0o755)
    report = os.path.join(work.name, "report")
    trace = os.path.join(work.name, "trace")

    # Another socket bound to the first port the script will try, listening on nothing: VNC's
    # own 5900 where it is free, as a player would meet it.
    holder = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    try:
        holder.bind(("127.0.0.1", 5900))
    except OSError:
        holder.bind(("127.0.0.1", 0))
    held_port = holder.getsockname()[1]

    env = dict(os.environ, REPORT=report, PUZZLE_VNC_PORT=str(held_port), HOME=work.name)
    env.pop("DISPLAY", None)
    env.pop("XAUTHORITY", None)
    strace = subprocess.Popen(
        ["strace", "-f", "-qq", "-e", "trace=execve", "-e", "signal=none", "-s", "4096",
         "-o", trace, "bash", script, stand_in],
        env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    try:
        output = []
        port = password = None
        deadline = time.monotonic() + 60
        while password is None and time.monotonic() < deadline:
            line = strace.stdout.readline()
            if not line:
                break
            output.append(line)
            if m := re.search(r"served by VNC on 127\.0\.0\.1:(\d+) only", line):
                port = int(m.group(1))
            if m := re.search(r"VNC password \(for this session only\):\s+(\S+)", line):
                password = m.group(1)
        if password is None:
            raise AssertionError("the script announced no VNC server:\n" + "".join(output))
        wait_for(lambda: os.path.exists(report), what="the game to start")
        with open(report) as f:
            display, xauthority, *rest = f.read().split("\n")
        script_pid = children(strace.pid)[0]

        # The display.
        check(rest[:1] == ["connected"], "the game opens the display with the cookie it is given")
        check(not xdpyinfo_works(display, "/dev/null"), "a client without the cookie is refused")
        check(os.path.isfile(xauthority), f"the game is given a cookie file ({xauthority!r})")
        cookie = ""
        if os.path.isfile(xauthority):
            check(xdpyinfo_works(display, xauthority), "a client with the cookie gets in")
            mode = os.stat(xauthority).st_mode & 0o777
            folder = os.stat(os.path.dirname(xauthority)).st_mode & 0o777
            check(mode == 0o600 and folder == 0o700,
                  f"the cookie file ({oct(mode)}) and its folder ({oct(folder)}) are the user's alone")
            nlist = subprocess.run(["xauth", "-f", xauthority, "nlist"], capture_output=True,
                                   text=True).stdout.split()
            cookie = nlist[-1] if nlist else ""
            check(len(cookie) == 32, "the cookie is 16 random bytes")

        # The VNC server.
        check(port is not None and port != held_port,
              f"the port held by another socket ({held_port}) is passed over (announced {port})")
        check(listeners(port) == [("0100007F", 4)], f"port {port} listens on 127.0.0.1 only: {listeners(port)}")
        try:
            types = rfb_security_types(port)
        except OSError:
            types = set()  # nothing there
        check(2 in types and 1 not in types, f"the VNC server on 127.0.0.1:{port} asks for the password (types {types})")
        check(len(password) == 8, "the password has 8 characters")

        # No secret as an argument of any command the script and its children ran.
        with open(trace, errors="replace") as f:
            calls = [line for line in f if "execve(" in line]
        check(len(calls) > 5, f"the trace holds the commands run ({len(calls)})")
        check(not any(password in c for c in calls), "the password is no command's argument")
        if cookie:
            check(not any(cookie in c.replace(" ", "") for c in calls), "the cookie is no command's argument")

        # Ctrl-C stops everything.
        started = descendants(script_pid)
        os.kill(script_pid, signal.SIGINT)
        try:
            wait_for(lambda: strace.poll() is not None, what="the script to stop")
        except TimeoutError:
            running = {p: command_of(p) for p in descendants(strace.pid)}
            raise AssertionError(f"the script did not stop; still running: {running}") from None
        left = [p for p in started if os.path.exists(f"/proc/{p}")]
        check(not left, f"nothing it started is left running ({left})")
        check(not xdpyinfo_works(display, xauthority or "/dev/null"), "the display is gone")
        check(not listeners(port), "the VNC port is closed")
    finally:
        if strace.poll() is None:
            for pid in descendants(strace.pid):
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
            strace.kill()
        strace.wait()
        holder.close()

    print(f"{len(failures)} failed" if failures else "0 failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
