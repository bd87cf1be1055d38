"""test_web.py BUILD_DIR PHOTO [--scale S]...: the page built for browsers, played in Debian's
Chromium (headless) as a player would: the shared scenario (tests/e2e/scenario.py), read back from
screenshots with real keys and clicks, and what a page adds to it (its files, its scale, another
tab). At each device scale given (1 and 2 by default), in a fresh private window each."""
import argparse
import io
import json
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import desktop as d  # noqa: E402  (the board as read from the screen, and the rules)
import scenario  # noqa: E402
from PIL import Image  # noqa: E402
# The desktop tests' key names, as the browser names them.
KEYS = {"Down": "ArrowDown", "Up": "ArrowUp", "Left": "ArrowLeft", "Right": "ArrowRight",
        "Return": "Enter", "space": "Space", "a": "KeyA", "Escape": "Escape", "Tab": "Tab",
        "shift+Tab": "Shift+Tab", "F10": "F10", "Alt": "Alt"}
# Smaller than the page by a little: a key whose default scrolls would move it.
VIEWPORT = (1240, 600)
PAGE_FILES = ["index.html", "forms.css", "puzzle.js", "puzzle.wasm"]


class Browser:
    """The page in Chromium, through browser.mjs. Positions are device pixels of the
    screenshots, as Screen gives them."""

    def __init__(self, build_dir):
        here = os.path.dirname(os.path.abspath(__file__))
        self.process = subprocess.Popen(
            ["node", os.path.join(here, "browser.mjs"), build_dir], cwd=here,
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, encoding="utf-8")
        self.scale = 1
        self.shots = tempfile.TemporaryDirectory(prefix="puzzle-web-")

    def close(self):
        self.process.stdin.close()
        d.end(self.process, 20)
        self.shots.cleanup()

    def __call__(self, command, **args):
        self.process.stdin.write(json.dumps(dict(command=command, **args)) + "\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError(f"the browser's driver ended during {command}")
        answer = json.loads(line)
        if "error" in answer:
            raise RuntimeError(f"{command}: {answer['error']}")
        return answer["ok"]

    def evaluate(self, code):
        return self("evaluate", code=code)

    def open(self, scale):
        self.scale = scale
        got = self("open", scale=scale, width=VIEWPORT[0], height=VIEWPORT[1])
        assert got["scale"] == scale, got

    def screenshot(self):
        path = os.path.join(self.shots.name, "shot.png")
        self("shot", path=path)
        with open(path, "rb") as f:
            return Image.open(io.BytesIO(f.read())).convert("RGB")

    def key(self, *names):
        for name in names:
            self("key", name=KEYS[name])

    def rescale(self, scale):
        """The page zoomed to another device scale; its viewport, in CSS pixels, changes a little."""
        self.scale = scale
        return self("rescale", scale=scale, width=VIEWPORT[0] + 8, height=VIEWPORT[1])

    def click(self, x, y):
        self("click", x=x / self.scale, y=y / self.scale)

    def settle(self):
        """Once what the input sent so far did is on the screen."""
        self("settle")

    def box(self):
        """The message box on screen: its title, text and icon, or None."""
        return self.evaluate("""(() => {
            const box = document.querySelector('dialog.box');
            return box && box.open ? {title: box.querySelector('.box-title').textContent,
                                      text: box.querySelector('.box-text').textContent,
                                      icon: box.dataset.icon} : null;
        })()""")

    def page(self):
        """What the page shows besides its picture areas, and the areas' sizes."""
        return self.evaluate("""({title: document.title,
            caption: document.querySelector('.caption-title').textContent,
            menu: Array.from(document.querySelectorAll('.menuitem'), (m) => m.textContent),
            icon: document.querySelector('.caption-icon').naturalWidth,
            font: Array.from(document.fonts).some((f) => f.family.replace(/"/g, '') === 'Puzzle Gothic'
                                                        && f.status === 'loaded'),
            canvases: Array.from(document.querySelectorAll('canvas.picture:not([hidden])'), (c) => [
                c.width, c.height, c.getBoundingClientRect().width, c.getBoundingClientRect().height])})""")

    def scrolled(self):
        return self.evaluate("[window.scrollX, window.scrollY]")

    def rect(self, selector):
        return self.evaluate(f"""(() => {{
            const r = document.querySelector({json.dumps(selector)}).getBoundingClientRect();
            return [r.left, r.top, r.width, r.height];
        }})()""")


def assert_crisp(canvases, scale):
    """Every picture area holds exactly the device pixels it covers: drawn crisp, not stretched."""
    for backing_w, backing_h, css_w, css_h in canvases:
        assert (backing_w, backing_h) == (round(css_w * scale), round(css_h * scale)), canvases


class BrowserDriver:
    """The page in a Browser, for the shared scenario (tests/e2e/scenario.py). Boxes are the
    page's dialog, told apart by the number the page gives each box it shows."""

    def __init__(self, browser, screen):
        self.browser = browser
        self.screen = screen

    def _box(self):
        return self.browser.evaluate("""(() => {
            const box = document.querySelector('dialog.box');
            return box && box.open ? {shown: box.dataset.shown, title: box.querySelector('.box-title').textContent,
                                      text: box.querySelector('.box-text').textContent,
                                      icon: box.dataset.icon} : null;
        })()""")

    def boxes(self):
        box = self._box()
        return [box["shown"]] if box else []

    def wait_box(self, text, previous=None):
        box = d.wait_for(lambda: (b := self._box()) and b["text"] == text and b["shown"] != previous and b,
                         10, what=f"the box \u201c{text}\u201d")
        assert box["title"] == "蒼嶺学舎", box
        assert box["icon"] == ("exclamation" if text == scenario.CONGRATULATION else "information"), box
        return box["shown"]

    def close_box(self, box, key="Return"):
        self.browser.key(key)
        d.wait_for(lambda: box not in self.boxes(), 5, what=f"the box to close with {key}")

    def key(self, *names):
        self.browser.key(*names)

    # While a box is up the page's keys are the box's, wherever they are sent.
    key_behind_box = key

    def click(self, x, y):
        self.browser.click(x, y)

    def handled(self):
        self.browser.settle()

    def check_in_place(self, what):
        assert self.browser.scrolled() == [0, 0], f"{what} scrolled the page"


def play(browser, photo, scale, rng):
    browser.open(scale)
    say = lambda line: print(f"[scale {scale}] {line}: ok", flush=True)  # noqa: E731
    d.wait_for(browser.box, 10, what="the first greeting")
    left, top, width, height = browser.rect(".client")
    assert (width, height) == (1135, 512), f"client area {width} x {height} CSS pixels"
    screen = d.Screen.at(browser, (round(left * scale), round(top * scale)), photo, scale)
    page = browser.page()
    assert (page["title"], page["caption"], page["menu"]) == ("パズル", "パズル", ["作成者"]), page
    assert page["icon"] == 32 and page["font"], page
    assert_crisp(page["canvases"], scale)
    say("page, caption, menu, icon, font, client size and crisp canvases")

    driver = BrowserDriver(browser, screen)
    board = scenario.play(driver, rng, say)

    # The page activates the form once: back from another tab, no greeting again.
    browser("elsewhere")
    browser("back")
    driver.handled()
    assert not driver.boxes(), "the greetings came again when the page came back"
    # The credits again, closed with the box's close button.
    browser.click(*screen.menu_item())
    box = driver.wait_box(scenario.CREDITS)
    x, y, w, h = browser.rect("dialog.box .box-close")
    browser("click", x=x + w / 2, y=y + h / 2)
    d.wait_for(lambda: box not in driver.boxes(), 5, what="the credits to close with the close button")
    say("no greeting again after another tab; credits closed with the close button")

    # Only the page's own files were asked for, and the page reported no error.
    log = browser("requests")
    assert log["errors"] == [], log["errors"]
    fetched = sorted(url for url in log["asked"] if not url.startswith("blob:"))  # its own icon
    assert fetched == sorted(PAGE_FILES) == sorted(log["served"]) and not log["refused"], log
    say("no request beyond the page's files, no error")

    # The same page on a screen of another scale: drawn again for it, the board as it was.
    other = 2 if scale == 1 else 1
    assert browser.rescale(other) == other
    d.wait_for(lambda: all(c[0] == round(c[2] * other) for c in browser.page()["canvases"]), 3,
               what="the picture areas at the new scale")
    assert_crisp(browser.page()["canvases"], other)
    rescaled = d.Screen.at(browser, (round(left * other), round(top * other)), photo, other)
    rescaled.board_when(lambda b: b == board, 3, what="the board at the new scale")
    say(f"moved to scale {other}: drawn again, crisp, board as it was")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("photo")
    parser.add_argument("--scale", type=float, action="append")
    args = parser.parse_args()
    photo = d.photo(args.photo)
    rng = random.Random(1214)
    browser = Browser(os.path.abspath(args.build_dir))
    try:
        for scale in args.scale or [1, 2]:
            scale = int(scale) if scale == int(scale) else scale
            play(browser, photo, scale, rng)
        # Every load scrambles the board afresh, from the clock.
        boards = []
        for _ in range(3):
            browser.open(1)
            d.wait_for(browser.box, 10, what="the first greeting")
            left, top, _, _ = browser.rect(".client")
            boards.append(d.Screen.at(browser, (round(left), round(top)), photo, 1).read_board(covered_ok=True))
        seen = [c for c in range(12) if all(b[c] != "?" for b in boards)]
        shown = [tuple(b[c] for c in seen) for b in boards]
        assert len(seen) >= 6 and len(set(shown)) == 3, f"three loads, boards {boards}"
        print("three loads, three different boards: ok", flush=True)
    finally:
        browser.close()


if __name__ == "__main__":
    main()
    print("1 passed, 0 failed")
