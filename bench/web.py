"""web.py BUILD_DIR: the web page's files, raw and compressed, and in headless Chromium the time
from navigation to the form's first drawing on screen and to the first message box, beside the
floor: the same page with a blank canvas and a dialog in place of the program.

Each time is the median over RUNS loads (default 9), each in a fresh private window with an empty
cache, the page and the floor taking turns so that both see the same machine.
"""
import gzip
import os
import shutil
import statistics
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from test_web import Browser  # noqa: E402

RUNS = int(os.environ.get("RUNS", "9"))
MARKS = """new Promise((resolve) => {
    const read = () => {
        const at = (name) => performance.getEntriesByName(name).map((e) => e.startTime)[0];
        const drawn = at('puzzle-form-drawn'), box = at('puzzle-first-box');
        if (drawn !== undefined && box !== undefined) resolve([drawn, box]);
        else setTimeout(read, 20);
    };
    read();
})"""


def sizes(build):
    total_raw = total_gz = 0
    print(f"{'file':<30}{'bytes':>10}{'gzip -9':>10}")
    for name in sorted(os.listdir(build)):
        with open(os.path.join(build, name), "rb") as f:
            data = f.read()
        packed = len(gzip.compress(data, 9))
        total_raw, total_gz = total_raw + len(data), total_gz + packed
        print(f"{name:<30}{len(data):>10}{packed:>10}")
    print(f"{'in all':<30}{total_raw:>10}{total_gz:>10}")


def main(build):
    build = os.path.abspath(build)
    sizes(build)
    with tempfile.TemporaryDirectory(prefix="puzzle-floor-") as floor:
        for name in ["index.html", "forms.css"]:
            shutil.copy(os.path.join(build, name), floor)
        shutil.copy(os.path.join(HERE, "web_floor.js"), os.path.join(floor, "puzzle.js"))
        shutil.copy(os.path.join(build, "puzzle.wasm"), floor)  # unused; same files served
        browsers = {"page": Browser(build), "floor": Browser(floor)}
        try:
            for scale in [1, 2]:
                times = {"page": [], "floor": []}
                for _ in range(RUNS):
                    for what, browser in browsers.items():
                        browser.open(scale)
                        times[what].append(browser.evaluate(MARKS))
                print(f"device scale {scale}, median of {RUNS} loads:")
                for i, label in enumerate(["form drawn", "first box"]):
                    page = statistics.median(t[i] for t in times["page"])
                    floor_ms = statistics.median(t[i] for t in times["floor"])
                    print(f"  navigation to {label:<11}{page:8.1f} ms   floor {floor_ms:6.1f} ms   "
                          f"program's own {page - floor_ms:6.1f} ms")
        finally:
            for browser in browsers.values():
                browser.close()


if __name__ == "__main__":
    main(sys.argv[1])
