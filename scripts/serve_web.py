#!/usr/bin/env python3
"""serve_web.py [DIR]: serves the page built for browsers (DIR, build/web/page by default) on this
machine only, for playing it here, and prints the address to open.

It listens on 127.0.0.1 alone, and only under a random path that it prints to this terminal and
nowhere else (not in its log, not on any command line): another user of the machine can neither
reach the page nor list anything. Ctrl-C stops it. PUZZLE_WEB_PORT sets the first port tried
(8000); a port in use is passed over. A public web host needs no such thing: see the README.
"""
import http.server
import os
import secrets
import sys

# The page's files, by their endings: what the folder holds is served, and nothing else.
TYPES = {
    ".html": "text/html; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".woff2": "font/woff2",
}


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build", "web", "page"))
    if not os.path.isfile(os.path.join(root, "index.html")):
        sys.exit(f"{root} has no index.html: build the page first "
                 "(cmake --preset web && cmake --build --preset web)")
    files = {name: TYPES[os.path.splitext(name)[1]] for name in os.listdir(root)
             if os.path.isfile(os.path.join(root, name)) and os.path.splitext(name)[1] in TYPES}
    token = secrets.token_urlsafe(18)

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            prefix = f"/{token}/"
            path = self.path.split("?", 1)[0]
            name = path[len(prefix):] if path.startswith(prefix) else None
            name = "index.html" if name == "" else name
            if name not in files:
                self.send_error(404)
                return
            with open(os.path.join(root, name), "rb") as f:
                body = f.read()
            self.send_response(200)
            self.send_header("Content-Type", files[name])
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Cache-Control", "no-store")
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, format, *args):
            sys.stderr.write(f"{self.log_date_time_string()} {(format % args).replace(token, '…')}\n")

    first = int(os.environ.get("PUZZLE_WEB_PORT", "8000"))
    for port in range(first, first + 20):
        try:
            server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
            break
        except OSError:
            continue
    else:
        sys.exit(f"no free port from {first} to {first + 19} on 127.0.0.1")
    print(f"The puzzle is served to this machine only. Open in a browser:\n\n"
          f"    http://127.0.0.1:{port}/{token}/\n\nCtrl-C stops it.", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
