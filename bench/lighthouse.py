"""lighthouse.py PAGE_DIR: Lighthouse's figures for the page beside the floor page
(bench/web_floor/), both served by the README's nginx block (as the build writes it, beside the
page's folder: build/web/nginx.conf) from one server, in Debian's Chromium: the mobile preset (a 412 x 823 phone, simulated slow 4G, the
processor four times slowed) and the desktop one, RUNS runs each (default 5), the page and the
floor taking turns, each run once the machine is quiet (its processors 90 % idle over 2 s, or
after two minutes of waiting). Prints the medians side by side: the performance score, first and largest
contentful paint, total blocking time, cumulative layout shift, and the other categories' scores;
then what any run found blocking the first paint or shifting the layout.

nginx listens on 127.0.0.1 only, and serves both pages under a random folder name that only this
process and the browser know (nginx lists no folders), so that other users of the machine reach
nothing. Figures, not assertions: not part of the test suite.
"""
import json
import os
import secrets
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..")
RUNS = int(os.environ.get("RUNS", "5"))
PRESETS = os.environ.get("PRESETS", "mobile desktop").split()


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Nginx:
    """The README's server block, listening on 127.0.0.1 at a free port, its root a folder that
    holds the pages under a secret name."""

    def __init__(self, pages, block):
        self.work = tempfile.mkdtemp(prefix="puzzle-lighthouse-")
        os.chmod(self.work, 0o711)
        site = os.path.join(self.work, "site")
        self.secret = secrets.token_hex(16)
        os.makedirs(os.path.join(site, self.secret))
        for folder in (site, os.path.join(site, self.secret)):
            os.chmod(folder, 0o711)  # nginx's workers pass through, and list nothing
        for name, folder in pages.items():
            to = os.path.join(site, self.secret, name)
            shutil.copytree(folder, to)
            for dirpath, dirnames, filenames in os.walk(to):
                os.chmod(dirpath, 0o755)
                for f in filenames:
                    os.chmod(os.path.join(dirpath, f), 0o644)
        self.port = free_port()
        with open(block, encoding="utf-8") as f:
            server = f.read()
        assert "listen 80;" in server and "root /var/www/puzzle;" in server, "the block has changed its form"
        server = server.replace("listen 80;", f"listen 127.0.0.1:{self.port};").replace(
            "root /var/www/puzzle;", f"root {site};")
        config = os.path.join(self.work, "nginx.conf")
        with open(config, "w", encoding="utf-8") as f:
            f.write(f"""daemon off;
pid {self.work}/nginx.pid;
error_log {self.work}/error.log;
events {{}}
http {{
  access_log off;
  client_body_temp_path {self.work}/body;
  proxy_temp_path {self.work}/proxy;
  fastcgi_temp_path {self.work}/fastcgi;
  uwsgi_temp_path {self.work}/uwsgi;
  scgi_temp_path {self.work}/scgi;
{server}
}}
""")
        self.process = subprocess.Popen(["nginx", "-c", config, "-p", self.work],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        deadline = time.monotonic() + 30
        while True:
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                break
            except OSError:
                if self.process.poll() is not None or time.monotonic() > deadline:
                    raise RuntimeError("nginx did not start: " + self.process.stderr.read())
                time.sleep(0.05)

    def url(self, name):
        return f"http://127.0.0.1:{self.port}/{self.secret}/{name}/"

    def close(self):
        self.process.terminate()
        self.process.wait(10)
        shutil.rmtree(self.work, ignore_errors=True)


def cpu_times():
    """The processors' idle time (with time waiting for the disk) and all their time, in ticks."""
    with open("/proc/stat", encoding="ascii") as f:
        values = [int(v) for v in f.readline().split()[1:]]
    return values[3] + values[4], sum(values)


def wait_quiet(share=0.9, window=2.0, patience=120):
    """Waits until the processors were idle for `share` of a window of `window` seconds (what
    else ran has finished: a run measures the page, not its neighbours), for at most `patience`
    seconds. Returns the idle share of the last window."""
    deadline = time.monotonic() + patience
    while True:
        idle, total = cpu_times()
        time.sleep(window)
        idle2, total2 = cpu_times()
        seen = (idle2 - idle) / max(1, total2 - total)
        if seen >= share or time.monotonic() > deadline:
            return seen


def lighthouse(url, preset):
    done = subprocess.run(["node", os.path.join(HERE, "lighthouse", "run.mjs")],
                          input=json.dumps({"url": url, "preset": preset}), capture_output=True,
                          text=True, timeout=600)
    if done.returncode != 0:
        raise RuntimeError(f"Lighthouse failed: {done.stderr[-2000:]}")
    return json.loads(done.stdout.strip().splitlines()[-1])


def main(page):
    with tempfile.TemporaryDirectory(prefix="puzzle-floor-") as floor:
        for name in os.listdir(os.path.join(HERE, "web_floor")):
            shutil.copy(os.path.join(HERE, "web_floor", name), floor)
        shutil.copy(os.path.join(ROOT, "resources", "photo.jpg"), floor)
        page = os.path.abspath(page)
        server = Nginx({"page": page, "floor": floor}, os.path.join(os.path.dirname(page), "nginx.conf"))
        try:
            for preset in PRESETS:
                runs = {"page": [], "floor": []}
                quiet = []
                for _ in range(RUNS):
                    for what in runs:
                        quiet.append(wait_quiet())
                        runs[what].append(lighthouse(server.url(what), preset))
                report(preset, runs)
                print(f"  the processors idle before each run (2 s): {min(quiet):.0%} to {max(quiet):.0%}")
        finally:
            server.close()


def report(preset, runs):
    rows = [("performance", "performance", "{:.0f}"), ("first contentful paint, ms", "fcp", "{:.0f}"),
            ("largest contentful paint, ms", "lcp", "{:.0f}"), ("total blocking time, ms", "tbt", "{:.0f}"),
            ("cumulative layout shift", "cls", "{:.3f}"), ("speed index, ms", "si", "{:.0f}"),
            ("accessibility", "accessibility", "{:.0f}"), ("best practices", "bestPractices", "{:.0f}"),
            ("SEO", "seo", "{:.0f}")]
    print(f"\nLighthouse 12.8, {preset} preset, medians of {RUNS} runs (each run's range in brackets):")
    print(f"  {'':<30}{'the page':>24}{'the floor page':>24}")
    for label, key, form in rows:
        cells = []
        for what in ("page", "floor"):
            values = [r[key] for r in runs[what]]
            cells.append(f"{form.format(statistics.median(values))} "
                         f"[{form.format(min(values))}–{form.format(max(values))}]")
        print(f"  {label:<30}{cells[0]:>24}{cells[1]:>24}")
    lcp_ratio = statistics.median(p["lcp"] / f["lcp"] for p, f in zip(runs["page"], runs["floor"]))
    print(f"  largest contentful paint, page / floor: {lcp_ratio:.2f} (median of the runs' own)")
    for what in ("page", "floor"):
        seen = {}
        for r in runs[what]:
            for b in r["renderBlocking"]:
                seen.setdefault(f"blocks the first paint: {b['url']}", []).append(b["wastedMs"])
            for s in r["layoutShifts"]:
                seen.setdefault(f"shifts: {s['node']}", []).append(s["score"])
            if r["lcpElement"]:
                seen.setdefault(f"largest contentful paint: {r['lcpElement']}", []).append(1)
            for failed in r["failed"]:
                seen.setdefault(f"audit failed: {failed}", []).append(1)
            for warning in r["runWarnings"]:
                seen.setdefault(f"warning: {warning}", []).append(1)
            for error in r["consoleErrors"]:
                seen.setdefault(f"console error: {error}", []).append(1)
        for text, values in seen.items():
            print(f"  {what}: {text} (in {len(values)} of {RUNS} runs)")


if __name__ == "__main__":
    main(sys.argv[1])
