"""web.py PAGE_DIR: the page's files, raw and compressed, and in headless Chromium the time from
navigation to the first frame painted with the first greeting open, beside two floor pages from
the same server (bench/web_floor/): one of the same kind (the photograph fetched and decoded into
a canvas of the client's size at the screen's density, and a dialog with the first greeting) and
a blank one (the canvas left blank, nothing fetched).

Loads are cold (a fresh browser and profile for each) and warm (one browser, its cache holding
what a host lets it keep, the README's headers), on the processor as it is and four times
slowed; each figure is the median of RUNS rounds (default 7), the page and the floors taking turns
in every round so that all see the same machine, and a ratio is the median of the rounds' own.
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

RUNS = int(os.environ.get("RUNS", "7"))
# The time to the first frame painted with the first greeting open, and the page's blocking time
# until then: from the first paint on, what each of the browser's long tasks took beyond 50 ms
# (the tasks that kept the page from answering a tap at once; Lighthouse adds up the same, from
# its simulation of a phone).
PAINTED = """new Promise((resolve) => {
    const read = () => {
        const at = performance.getEntriesByName('puzzle-first-box-painted').map((e) => e.startTime)[0];
        if (at === undefined) return setTimeout(read, 10);
        const painted = performance.getEntriesByName('first-contentful-paint').map((e) => e.startTime)[0] || 0;
        const tasks = [];
        const observer = new PerformanceObserver((list) => tasks.push(...list.getEntries()));
        observer.observe({type: 'longtask', buffered: true});
        // The buffered entries reach the observer in a task of their own.
        setTimeout(() => {
            tasks.push(...observer.takeRecords());
            observer.disconnect();
            let blocking = 0;
            for (const task of tasks) {
                const length = Math.min(task.startTime + task.duration, at) - Math.max(task.startTime, painted);
                blocking += Math.max(0, length - 50);
            }
            resolve([at, blocking]);
        }, 100);
    };
    read();
})"""


def sizes(page):
    total_raw = total_gz = 0
    print(f"{'file':<34}{'bytes':>9}{'gzip -9':>9}")
    for name in sorted(os.listdir(page)):
        with open(os.path.join(page, name), "rb") as f:
            data = f.read()
        packed = len(gzip.compress(data, 9))
        total_raw, total_gz = total_raw + len(data), total_gz + packed
        print(f"{name:<34}{len(data):>9}{packed:>9}")
    print(f"{'in all':<34}{total_raw:>9}{total_gz:>9}")


def load(browser, cpu, kept):
    browser.open(1, kept=kept, cpu=cpu)
    return browser.evaluate(PAINTED)


def main(page):
    page = os.path.abspath(page)
    sizes(page)
    with tempfile.TemporaryDirectory(prefix="puzzle-floor-") as floor, \
            tempfile.TemporaryDirectory(prefix="puzzle-blank-") as blank:
        for name in os.listdir(os.path.join(HERE, "web_floor")):
            shutil.copy(os.path.join(HERE, "web_floor", name), floor)
            shutil.copy(os.path.join(HERE, "web_floor", name), blank)
        shutil.copy(os.path.join(HERE, "..", "resources", "photo.jpg"), floor)
        index = os.path.join(blank, "index.html")
        with open(index, encoding="utf-8") as f:
            html = f.read().replace('<html lang="ja">', '<html lang="ja" data-floor="blank">')
        with open(index, "w", encoding="utf-8") as f:
            f.write(html)
        folders = {"page": page, "floor": floor, "blank": blank}
        print(f"\nnavigation to the first frame with the first greeting painted, median of {RUNS} rounds,"
              " and the blocking time until then (long tasks' time beyond 50 ms, from the first paint):")
        for cpu in [1, 4]:
            for warmth in ["cold", "warm"]:
                times = {what: [] for what in folders}
                warm = {what: Browser(folder, cache=True) for what, folder in folders.items()} \
                    if warmth == "warm" else {}
                try:
                    for browser in warm.values():
                        load(browser, cpu, kept=True)  # what the cache then holds
                    for _ in range(RUNS):
                        for what, folder in folders.items():
                            if warm:
                                times[what].append(load(warm[what], cpu, kept=True))
                                continue
                            browser = Browser(folder, cache=True)
                            try:
                                times[what].append(load(browser, cpu, kept=False))
                            finally:
                                browser.close()
                finally:
                    for browser in warm.values():
                        browser.close()
                at = {what: [t for t, _ in runs] for what, runs in times.items()}
                line = f"  CPU {cpu}x, {warmth}: page {statistics.median(at['page']):7.1f} ms"
                for what in ["floor", "blank"]:
                    ratios = [p / f for p, f in zip(at["page"], at[what])]
                    line += (f", {what} {statistics.median(at[what]):7.1f} ms (page / {what} "
                             f"{statistics.median(ratios):.2f}, rounds {min(ratios):.2f} to {max(ratios):.2f})")
                line += "; blocking: " + ", ".join(
                    f"{what} {statistics.median(b for _, b in times[what]):.0f} ms" for what in folders)
                print(line, flush=True)


if __name__ == "__main__":
    main(sys.argv[1])
