"""test_serve.py SCRIPT BUILD_DIR: scripts/serve_web.py serves the page to this machine only,
under the address it prints, and to no one who lacks it; its log never holds the secret part."""
import http.client
import os
import re
import signal
import socket
import subprocess
import sys


def get(port, path):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=5)
    connection.request("GET", path)
    response = connection.getresponse()
    body = response.read()
    connection.close()
    return response.status, response.getheader("Content-Type"), body


def main(script, build):
    # Hold the first port, bound but not listening: the script must pass over it.
    held = socket.socket()
    held.bind(("127.0.0.1", 0))
    first = held.getsockname()[1]
    server = subprocess.Popen([sys.executable, script, build], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              text=True, env=dict(os.environ, PUZZLE_WEB_PORT=str(first)))
    try:
        address = None
        for line in server.stdout:
            match = re.search(r"http://127\.0\.0\.1:(\d+)/([A-Za-z0-9_-]{20,})/", line)
            if match:
                address = match
                break
        assert address, "no address printed"
        port, token = int(address.group(1)), address.group(2)
        assert port != first, "the port another socket holds was announced"
        assert port in listening_ports("127.0.0.1") and port not in listening_ports("0.0.0.0"), port

        named = {os.path.splitext(n)[1]: n for n in sorted(os.listdir(build)) if n != "sw.js"}
        cases = [  # path, status, type
            (f"/{token}/", 200, "text/html; charset=utf-8"),
            (f"/{token}/index.html", 200, "text/html; charset=utf-8"),
            (f"/{token}/{named['.wasm']}", 200, "application/wasm"),
            (f"/{token}/{named['.js']}", 200, "text/javascript; charset=utf-8"),
            (f"/{token}/sw.js", 200, "text/javascript; charset=utf-8"),
            (f"/{token}/{named['.css']}", 200, "text/css; charset=utf-8"),
            (f"/{token}/manifest.webmanifest", 200, "application/manifest+json"),
            (f"/{token}/{named['.woff2']}", 200, "font/woff2"),
            ("/", 404, None),
            ("/index.html", 404, None),
            ("/puzzle.wasm", 404, None),
            (f"/{token}", 404, None),
            (f"/{token[:-1]}/", 404, None),
            (f"/{token}/../{token}/index.html", 404, None),
            (f"/{token}/CMakeCache.txt", 404, None),
            (f"/{token}/../CMakeCache.txt", 404, None),
        ]
        for path, status, kind in cases:
            got_status, got_kind, body = get(port, path)
            assert got_status == status, (path, got_status)
            if status == 200:
                assert got_kind == kind, (path, got_kind)
                with open(os.path.join(build, path.rsplit("/", 1)[1] or "index.html"), "rb") as f:
                    assert body == f.read(), path
    finally:
        server.send_signal(signal.SIGINT)
        _, log = server.communicate(timeout=10)
        held.close()
    assert server.returncode == 0, (server.returncode, log)
    assert "GET" in log, log
    assert token not in log, "the log holds the address's secret part"  # (the log is not shown)
    print("served on 127.0.0.1 only, under the printed address alone, secret kept out of the log: ok")


def listening_ports(host):
    """Ports with a socket listening on `host` (IPv4), from /proc/net/tcp."""
    hexhost = "".join(f"{int(part):02X}" for part in reversed(host.split(".")))
    ports = set()
    with open("/proc/net/tcp") as f:
        for line in f.readlines()[1:]:
            local, state = line.split()[1], line.split()[3]
            address, port = local.split(":")
            if state == "0A" and address == hexhost:
                ports.add(int(port, 16))
    return ports


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
    print("1 passed, 0 failed")
