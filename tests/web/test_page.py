"""test_page.py PAGE_DIR NGINX_CONF: the page as a host serves it and a browser keeps it: its files
named by their content, alone in their folder; its first frame waiting for no file, and nothing on
it moving as the game comes; what it says while it loads and when it cannot start (the module or
the style sheet missing, no WebAssembly); offline after one visit; installable as an app; and the
README's nginx example, as the build writes it, run on a socket of the test's own, sending the
headers it promises. Each check runs whatever the others found, and every one that fails is told."""
import base64
import hashlib
import html.parser
import http.client
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import desktop as d  # noqa: E402
from test_web import Browser  # noqa: E402

NAMED = re.compile(r"^(?P<stem>[a-z0-9-]+)\.(?P<hash>[0-9a-f]{12})\.(?P<ext>[a-z0-9]+)$")
UNNAMED = {"index.html", "sw.js", "manifest.webmanifest"}  # the addresses a visitor and a browser know


class Notices(html.parser.HTMLParser):
    """The page's notices as its HTML has them: id -> hidden."""

    def __init__(self):
        super().__init__()
        self.shown = {}

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if "notice" in (attrs.get("class") or "").split() and "id" in attrs:
            self.shown[attrs["id"]] = "hidden" not in attrs


def shown_notice(browser):
    return browser.evaluate("(() => { const p = document.querySelector('.notice:not([hidden])');"
                            " return p && [p.id, p.textContent]; })()")


def check_files(page):
    names = sorted(os.listdir(page))
    for name in names:
        if name in UNNAMED:
            continue
        match = NAMED.match(name)
        assert match, f"{name}: not named by its content"
        with open(os.path.join(page, name), "rb") as f:
            digest = hashlib.sha256(f.read()).hexdigest()[:12]
        assert match["hash"] == digest, f"{name}: its content's hash is {digest}"
    assert UNNAMED <= set(names), names
    with open(os.path.join(page, "index.html"), encoding="utf-8") as f:
        index = f.read()
    with open(os.path.join(page, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    with open(os.path.join(page, "manifest.webmanifest"), encoding="utf-8") as f:
        manifest = json.load(f)
    for stem, ext in (("puzzle", "js"), ("decoder", "js"), ("puzzle", "wasm"), ("forms", "css")):
        named = [n for n in names if n.startswith(stem + ".") and n.endswith("." + ext)]
        assert len(named) == 1 and named[0] in index, (stem, ext, named)
    assert len([n for n in names if n.endswith(".js")]) == 3, names  # and sw.js
    script = next(n for n in names if n.startswith("puzzle.") and n.endswith(".js"))
    with open(os.path.join(page, script), encoding="utf-8") as f:
        assert next(n for n in names if n.endswith(".wasm")) in f.read(), "the script names another module"
    for name in names:
        if name not in ("index.html", "sw.js"):
            assert f"'{name}'" in worker, f"the service worker does not keep {name}"
    icons = [icon["src"] for icon in manifest["icons"]]
    assert all(src in names for src in icons), icons
    assert manifest["name"] == "パズル" and manifest["lang"] == "ja" and manifest["display"] == "standalone"
    assert {"192x192", "512x512"} <= {icon["sizes"] for icon in manifest["icons"]}
    notices = Notices()
    notices.feed(index)
    assert notices.shown == {"loading": True, "failed": False, "stopped": False, "unsupported": False}, notices.shown
    # Nothing holds the first frame back: no style sheet but the page's own style, which the
    # policy allows by its hash (and nothing else inline), and the script deferred.
    head = index[:index.index("</head>")]
    assert not re.search(r"<link[^>]*rel=\"stylesheet\"", head), "a style sheet holds the first frame back"
    assert all("defer" in tag or "async" in tag for tag in re.findall(r"<script[^>]*>", head)), "a script holds it back"
    styles = re.findall(r"<style>(.*?)</style>", index, re.S)
    assert len(styles) == 1, styles
    digest = base64.b64encode(hashlib.sha256(styles[0].encode()).digest()).decode()
    policy = page_policy(index)
    assert re.search(r"style-src 'self' 'sha256-" + re.escape(digest) + "';", policy), policy
    assert "unsafe-inline" not in policy and "<script>" not in index, policy
    return (f"{len(names)} files, each named by its content but {sorted(UNNAMED)}; the loading line shown "
            "at once, in the page's own style (allowed by its hash), no file holding the first frame back")


def page_policy(index):
    return re.search(r'http-equiv="Content-Security-Policy"\s+content="([^"]*)"', index).group(1)


def check_no_layout_shift(browser):
    """From the first frame to the first greeting nothing moves (the browser's layout-shift
    entries, which Lighthouse's CLS adds up): on a phone held upright and on a desktop."""
    seen = []
    for what, scale, viewport, touch in [("phone", 2.625, (412, 823), True), ("desktop", 1, (1350, 940), False)]:
        browser.open(scale, viewport, touch)
        browser.greeting()
        shifts = browser.evaluate("""new Promise((resolve) => {
            const shifts = [];
            const observer = new PerformanceObserver((list) => shifts.push(...list.getEntries()));
            observer.observe({type: 'layout-shift', buffered: true});
            // The entries so far reach the observer in a task of their own: two frames later
            // they are all there.
            requestAnimationFrame(() => requestAnimationFrame(() => {
                shifts.push(...observer.takeRecords());
                observer.disconnect();
                resolve(shifts.map((s) => [s.value, s.sources.map((o) => o.node ? o.node.nodeName + '.' + o.node.className : '?')]));
            }));
        })""")
        assert not shifts, f"{what}: the page moved as it loaded: {shifts}"
        seen.append(what)
    return f"nothing moved from the first frame to the first greeting: {', '.join(seen)}"


def check_started(browser):
    browser.open(1)
    browser.greeting()
    assert shown_notice(browser) is None, shown_notice(browser)
    return "the loading line gone once the window is there"


def failed_without(browser, page, ext):
    """The page loaded again with its one file of this kind answered 404: the notice it shows once
    the loading line goes, which must be the failure's, and no window."""
    name = next(n for n in os.listdir(page) if n.endswith(ext))
    browser.open(1)
    browser("block", names=[name])
    browser("reload")
    notice = d.wait_for(lambda: (n := shown_notice(browser)) and n[0] != "loading" and n,
                        what="a notice besides the loading line")
    assert notice[0] == "failed", notice
    assert browser.evaluate("!document.querySelector('.form:not([hidden])')"), "a window after all"
    return notice


def check_no_module(browser, page):
    notice = failed_without(browser, page, ".wasm")
    return f"the module missing: \u201c{notice[1]}\u201d"


def check_fonts(page):
    """The program's own font: on this machine, which has the font it is cut from, not fetched at
    all; with Latin fonts only, fetched, and drawing the texts the system's fonts cannot."""
    font = next(n for n in os.listdir(page) if n.endswith(".woff2"))
    latin = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "qt", "fonts", "latin.conf")
    seen = []
    for what, env, fetched in [("this machine", None, False), ("Latin fonts only", {"FONTCONFIG_FILE": latin}, True)]:
        browser = Browser(page, env=env)
        try:
            browser.open(1)
            browser.greeting()
            d.wait_for(lambda: browser.evaluate("document.fonts.status") == "loaded", what="the fonts")
            assert browser.evaluate("Array.from(document.fonts).some((f) => f.family.replace(/\"/g, '') === "
                                    "'Puzzle Gothic' && f.status === 'loaded')"), f"{what}: the program's font not loaded"
            asked = font in browser("requests")["asked"]
            assert asked == fetched, f"{what}: the font file {'not ' if fetched else ''}fetched"
        finally:
            browser.close()
        seen.append(f"{what}: {'fetched' if fetched else 'not fetched'}")
    return "the program's font loaded; " + ", ".join(seen)


def check_no_style_sheet(browser, page):
    """The style sheet missing: the loading line drawn in the page's own style all the same (its
    hash allows it), then the failure said, and no window drawn without its style."""
    notice = failed_without(browser, page, ".css")
    assert browser.evaluate("getComputedStyle(document.getElementById('failed')).textAlign") == "center", \
        "the page's own style is not applied"
    return f"the style sheet missing: the page's own style, and \u201c{notice[1]}\u201d"


def check_no_webassembly(browser):
    browser.open(1, noWasm=True)
    assert browser.evaluate("typeof WebAssembly") == "undefined"
    notice = d.wait_for(lambda: (n := shown_notice(browser)) and n[0] != "loading" and n,
                        what="a notice besides the loading line")
    assert notice[0] == "unsupported", notice
    return f"no WebAssembly: \u201c{notice[1]}\u201d"


# The digest of the reference picture's pixels (the largest picture area in sight) and its size.
REFERENCE = """(() => {
    const canvas = Array.from(document.querySelectorAll('.form canvas'))
        .filter((c) => !c.closest('[hidden]')).sort((a, b) => b.width * b.height - a.width * a.height)[0];
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let digest = 0;
    for (let i = 0; i < data.length; i++) digest = (Math.imul(digest, 31) + data[i]) | 0;
    return [canvas.width, canvas.height, digest];
})()"""


def check_decoder(browser, page):
    """The photograph made pixels by the page's worker, off the page's thread; where the worker
    cannot (its file missing, a browser without canvases for workers), by the page itself: the
    game starts all the same, and its reference picture has the same pixels every way."""
    decoder = next(n for n in os.listdir(page) if n.startswith("decoder.") and n.endswith(".js"))
    seen = {}
    for what, options, missing in [("the worker", {}, False), ("its file missing", {}, True),
                                   ("no canvases for workers", {"noOffscreenCanvas": True}, False)]:
        browser.open(1, **options)
        if missing:
            browser("block", names=[decoder])
            browser("reload")
        browser.greeting(f"the first greeting, {what}")
        worked = browser.evaluate("Page.decoder instanceof Worker")
        assert worked == (what == "the worker"), f"{what}: the worker {'did' if worked else 'did not'} do it"
        seen[what] = browser.evaluate(REFERENCE)
    assert len({tuple(v) for v in seen.values()}) == 1, f"the reference picture differs: {seen}"
    return "the photograph made pixels by the worker; without it, by the page: the same pixels"


def check_offline(browser):
    browser.open(1, kept=True)
    browser.greeting()
    d.wait_for(lambda: browser.evaluate("!!navigator.serviceWorker.controller"), what="the service worker")
    browser("offline", on=True)
    try:
        browser("reload")
        browser.greeting("the first greeting, offline")
    finally:
        browser("offline", on=False)
    return "played once, then loaded again offline: the game starts"


def check_installable(browser):
    browser.open(1, kept=True)
    browser.greeting()
    errors = d.wait_for(lambda: (e := browser("installability")) is not None and [e], what="an answer")[0]
    assert errors == [], errors
    return "installable: Chromium finds nothing missing"


def request(sock_path, path, headers=None):
    class Connection(http.client.HTTPConnection):
        def connect(self):
            self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            self.sock.connect(sock_path)
    connection = Connection("localhost", timeout=5)
    connection.request("GET", path, headers=headers or {})
    response = connection.getresponse()
    body = response.read()
    connection.close()
    return response, body


def check_nginx(page, example):
    """The README's nginx example as a host would use it, but listening on a socket in a folder
    only this user can enter (no port another user could reach), and serving a copy of the page
    built. The copy is readable by all, as a host's web folder is: run as root, nginx's workers
    drop to an unprivileged user, which could not read a build under /root."""
    with tempfile.TemporaryDirectory(prefix="puzzle-nginx-") as work, \
            tempfile.TemporaryDirectory(prefix="puzzle-site-") as site:
        os.chmod(work, 0o700)
        os.chmod(site, 0o755)
        for name in os.listdir(page):
            shutil.copyfile(os.path.join(page, name), os.path.join(site, name))
            os.chmod(os.path.join(site, name), 0o644)
        sock_path = os.path.join(work, "nginx.sock")
        with open(example, encoding="utf-8") as f:
            server = f.read()
        assert "listen 80;" in server and "root /var/www/puzzle;" in server, "the example has changed its form"
        server = server.replace("listen 80;", f"listen unix:{sock_path};").replace(
            "root /var/www/puzzle;", f"root {site};")
        config = os.path.join(work, "nginx.conf")
        with open(config, "w", encoding="utf-8") as f:
            f.write(f"""daemon off;
pid {work}/nginx.pid;
error_log {work}/error.log;
events {{}}
http {{
  include /etc/nginx/mime.types;
  access_log off;
  client_body_temp_path {work}/body;
  proxy_temp_path {work}/proxy;
  fastcgi_temp_path {work}/fastcgi;
  uwsgi_temp_path {work}/uwsgi;
  scgi_temp_path {work}/scgi;
{server}
}}
""")
        nginx = subprocess.Popen(["nginx", "-c", config, "-p", work], stdout=subprocess.DEVNULL,
                                 stderr=subprocess.PIPE, text=True)
        try:
            d.wait_for(lambda: os.path.exists(sock_path) or nginx.poll() is not None, what="nginx")
            assert nginx.poll() is None, nginx.stderr.read()
            names = os.listdir(page)
            module = next(n for n in names if n.endswith(".wasm"))
            script = next(n for n in names if n.endswith(".js") and n != "sw.js")
            response, body = request(sock_path, "/")
            assert response.status == 200, response.status
            assert response.getheader("Cache-Control") == "no-cache", response.getheader("Cache-Control")
            policy = response.getheader("Content-Security-Policy") or ""
            assert policy == page_policy(body.decode()) + "; frame-ancestors 'none'", \
                f"the header's policy is not the page's, with frame-ancestors: {policy}"
            assert response.getheader("X-Content-Type-Options") == "nosniff"
            photo = next(n for n in names if n.endswith(".jpg"))
            for name, kind in [(module, "application/wasm"), (script, "text/javascript"),
                               ("manifest.webmanifest", "application/manifest+json"), (photo, "image/jpeg")]:
                response, body = request(sock_path, "/" + name, {"Accept-Encoding": "gzip"})
                assert response.status == 200 and response.getheader("Content-Type").startswith(kind), \
                    (name, response.status, response.getheader("Content-Type"))
                if name in (module, script):
                    assert response.getheader("Content-Encoding") == "gzip", (name, response.getheaders())
                    assert "immutable" in response.getheader("Cache-Control"), response.getheader("Cache-Control")
            for name in ("sw.js", "manifest.webmanifest"):
                response, _ = request(sock_path, "/" + name)
                assert response.getheader("Cache-Control") == "no-cache", (name, response.getheader("Cache-Control"))
            response, _ = request(sock_path, "/CMakeCache.txt")
            assert response.status == 404, response.status
        finally:
            nginx.terminate()
            d.end(nginx, 5)
    return "the nginx example: types, compression, caching and the policy's headers as the README says"


def main(page, example):
    page = os.path.abspath(page)
    failures = []

    def run(check, *args):
        try:
            print(f"{check(*args)}: ok", flush=True)
        except Exception as e:  # noqa: BLE001  (every check is told, whatever it raised)
            failures.append(check.__name__)
            print(f"{check.__name__}: FAILED: {type(e).__name__}: {e}", flush=True)

    run(check_files, page)
    run(check_fonts, page)
    if shutil.which("nginx"):
        run(check_nginx, page, example)
    else:
        failures.append("check_nginx")
        print("check_nginx: FAILED: nginx is not installed", flush=True)
    browser = Browser(page)
    try:
        run(check_started, browser)
        run(check_no_layout_shift, browser)
        run(check_no_style_sheet, browser, page)
        run(check_no_webassembly, browser)
        run(check_no_module, browser, page)
        run(check_decoder, browser, page)
        run(check_offline, browser)
        run(check_installable, browser)
    finally:
        browser.close()
    if failures:
        sys.exit(f"{len(failures)} failed: {', '.join(failures)}")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
    print("1 passed, 0 failed")
