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


class Browser:
    """The page in Chromium, through browser.mjs. Positions are device pixels of the
    screenshots, as Screen gives them."""

    def __init__(self, build_dir, cache=False, env=None):
        """With cache, the server sends what a host should (files named by content kept); env
        adds to the browser's environment."""
        here = os.path.dirname(os.path.abspath(__file__))
        env = dict(os.environ, **(env or {}), **({"PUZZLE_CACHE": "1"} if cache else {}))
        self.process = subprocess.Popen(
            ["node", os.path.join(here, "browser.mjs"), build_dir], cwd=here,
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, encoding="utf-8", env=env)
        self.scale = 1
        self.build_dir = build_dir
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

    def open(self, scale, viewport=VIEWPORT, touch=False, **options):
        self.scale = scale
        got = self("open", scale=scale, width=viewport[0], height=viewport[1], touch=touch, **options)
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

    def tap(self, x, y):
        self("tap", x=x / self.scale, y=y / self.scale)

    def settle(self):
        """Once what the input sent so far did is on the screen."""
        self("settle")

    def box(self):
        """The message box on screen: its title, text and icon, or None."""
        return self.evaluate("""(() => {
            const box = document.querySelector('dialog.box:not(.closing)');
            return box && box.open ? {title: box.querySelector('.box-title').textContent,
                                      text: box.querySelector('.box-text').textContent,
                                      icon: box.dataset.icon} : null;
        })()""")

    def greeting(self, what="the first greeting"):
        """The first greeting, waited for; if it does not come, a TimeoutError that says where the
        page's start stands (report)."""
        try:
            return d.wait_for(self.box, what=what)
        except TimeoutError as e:
            raise TimeoutError(f"{e}; the page: {self.report()}") from None

    def report(self):
        """Where the page stands, for a test that waited in vain: visible and focused or not (its
        form becomes active, and greets, only then), its notices and the program's report of a
        fault, its forms and boxes, the program's start (run, or the dependencies it waits for),
        the page's tasks, its photograph (decoded or not), each of its files as the browser has it
        (fetched, with the time its answer ended), and what it asked for and what failed."""
        try:
            state = self.evaluate("""(async () => {
                const photo = typeof Page !== 'object' || !Page.photo ? 'none'
                    : await Promise.race([Page.photo.then((p) => p ? 'decoded' : 'failed', () => 'threw'),
                                          new Promise((r) => setTimeout(() => r('pending'), 100))]);
                return {ready: document.readyState, visible: document.visibilityState, focused: document.hasFocus(),
                    notice: (document.querySelector('.notice:not([hidden])') || {}).id || null,
                    fatal: Array.from(document.querySelectorAll('p.fatal'), (p) => p.textContent),
                    forms: document.querySelectorAll('.form:not([hidden])').length,
                    boxes: Array.from(document.querySelectorAll('dialog.box'), (b) => [b.open, b.className]),
                    started: typeof Module === 'object' && !!Module.calledRun,
                    waitingFor: typeof runDependencies === 'number' ? runDependencies : '?',
                    page: typeof Page === 'object' ? {busy: Page.busy, posted: Page.posted, boxOpen: Page.boxOpen,
                                                      decodings: Page.decodings.size} : null,
                    photo,
                    sheets: Array.from(document.styleSheets, (s) => s.href ? s.href.split('/').pop() : 'inline'),
                    files: performance.getEntriesByType('resource').map((r) =>
                        [r.name.split('/').pop(), Math.round(r.responseEnd)]),
                    marks: performance.getEntriesByType('mark').map((m) => [m.name, Math.round(m.startTime)]),
                    now: Math.round(performance.now())};
            })()""")
        except Exception as e:  # noqa: BLE001  (a page that cannot answer is a finding too)
            state = f"no answer: {e}"
        try:
            requests = self("requests")
        except Exception as e:  # noqa: BLE001
            requests = f"no answer: {e}"
        return json.dumps({"state": state, "requests": requests}, ensure_ascii=False)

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


# The client area's size as designed, in the window's pixels.
CLIENT = (1135, 512)


def window_on(browser, photo):
    """The window as the page fits it to the viewport: a Screen of its client area at the scale
    it is drawn at (the device's times the fit), and the fit. It fills the viewport on its
    limiting axis, nearly, and stands in its middle."""
    left, top, width, height = browser.rect(".client")
    fit = width / CLIENT[0]
    assert abs(height - CLIENT[1] * fit) < 0.05, f"client area {width} x {height}: the shape not kept"
    x, y, w, h = browser.rect(".form")
    view = browser.evaluate("[document.documentElement.clientWidth, document.documentElement.clientHeight,"
                            " document.getElementById('turn').offsetHeight]")
    room = (view[0], view[1] - view[2])
    filled = max(w / room[0], h / room[1])
    assert 0.9 <= filled <= 1.0, f"the window fills {filled:.0%} of the viewport {view} on its limiting axis"
    assert abs((x + w / 2) - room[0] / 2) <= 1 and abs((y + h / 2) - room[1] / 2) <= 1, \
        f"the window at {x}, {y}, {w} x {h} is not in the middle of {room}"
    scale = browser.scale
    return d.Screen.at(browser, (round(left * scale), round(top * scale)), photo, scale * fit), fit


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
            const box = document.querySelector('dialog.box:not(.closing)');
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
        d.wait_for(lambda: box not in self.boxes(), what=f"the box to close with {key}")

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
    browser.greeting()
    screen, _ = window_on(browser, photo)
    page = browser.page()
    assert (page["title"], page["caption"], page["menu"]) == ("パズル", "パズル", ["作成者"]), page
    assert page["icon"] == 32 and page["font"], page
    assert_crisp(page["canvases"], scale)
    say("page, caption, menu, icon, font, the window fitted to the viewport, crisp canvases")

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
    x, y, w, h = browser.rect("dialog.box:not(.closing) .box-close")
    browser("click", x=x + w / 2, y=y + h / 2)
    d.wait_for(lambda: box not in driver.boxes(), what="the credits to close with the close button")
    say("no greeting again after another tab; credits closed with the close button")

    # Only the page's own files were asked for, and the page reported no error.
    log = browser("requests")
    assert log["errors"] == [], log["errors"]
    page_files = set(os.listdir(browser.build_dir))
    fetched = {url for url in log["asked"] if not url.startswith("data:")}  # its window's icon
    assert fetched and fetched <= page_files and set(log["served"]) <= page_files and not log["refused"], log
    say("no request beyond the page's files, no error")

    # The same page on a screen of another scale: drawn again for it, the board as it was.
    other = 2 if scale == 1 else 1
    assert browser.rescale(other) == other
    d.wait_for(lambda: all(c[0] == round(c[2] * other) for c in browser.page()["canvases"]),
               what="the picture areas at the new scale")
    assert_crisp(browser.page()["canvases"], other)
    rescaled, _ = window_on(browser, photo)
    rescaled.board_when(lambda b: b == board, what="the board at the new scale")
    say(f"moved to scale {other}: drawn again, crisp, board as it was")


# Screens the page must fit: name, viewport in CSS pixels, device scale, a touch screen.
SCREENS = [
    ("phone, upright", (390, 844), 3, True),
    ("phone, on its side", (844, 390), 3, True),
    ("tablet", (768, 1024), 2, True),
    ("laptop", (1280, 720), 1.5, False),
    ("desktop", (1920, 1080), 1, False),
]


def box_on_screen(browser):
    """The box up, as the player sees it: the size its text is drawn at on screen, in CSS pixels
    (its font's size times the box's scale), and its rectangle and the viewport's."""
    return browser.evaluate("""(() => {
        const box = document.querySelector('dialog.box:not(.closing)');
        const r = box.getBoundingClientRect();
        const scale = r.width / box.offsetWidth;
        return {text: parseFloat(getComputedStyle(box.querySelector('.box-text')).fontSize) * scale,
                box: [r.left, r.top, r.right, r.bottom],
                viewport: [document.documentElement.clientWidth, document.documentElement.clientHeight]};
    })()""")


def on_screen(browser, photo, name, viewport, scale, touch):
    """The page on one screen: the window fitted and centred, its pictures crisp, the greetings
    closed and a tile moved by a tap (a click where there is no touch screen), and on a phone
    held upright a line that says to turn it."""
    say = lambda line: print(f"[{name}] {line}: ok", flush=True)  # noqa: E731
    browser.open(scale, viewport, touch)
    press = browser.tap if touch else browser.click
    browser.greeting()
    screen, fit = window_on(browser, photo)
    assert_crisp(browser.page()["canvases"], scale)
    upright_phone = touch and viewport[1] > viewport[0] and viewport[0] < 600
    assert browser.evaluate("document.getElementById('turn').checkVisibility()") == upright_phone
    say(f"fitted at {fit:.3f} and centred, crisp, {'with' if upright_phone else 'no'} hint to turn the phone")
    for text in scenario.GREETINGS:
        d.wait_for(lambda: (b := browser.box()) and b["text"] == text, what=f"the greeting {text}")
        # Readable whatever the window's scale: its text 12 CSS pixels at least, and all of it in
        # the viewport.
        seen = box_on_screen(browser)
        left, top, right, bottom = seen["box"]
        assert seen["text"] >= 12, f"the box's text is drawn at {seen['text']:.1f} CSS pixels"
        assert left >= 0 and top >= 0 and right <= seen["viewport"][0] and bottom <= seen["viewport"][1], \
            f"the box {seen['box']} goes past the viewport {seen['viewport']}"
        x, y, w, h = browser.rect("dialog.box:not(.closing) .box-ok")
        press((x + w / 2) * scale, (y + h / 2) * scale)
    d.wait_for(lambda: not browser.box(), what="the greetings to close")
    board = screen.board_when(d.is_arrangement, what="the board")
    for cell in d.in_line_with(d.gap_of(board))[:2]:
        expected = d.after_click(board, cell)
        press(*screen.cell_centre(cell))
        board = screen.board_when(lambda b: b == expected, what=f"the board after a tap on cell {cell}")
    say(f"the greetings readable (text at {seen['text']:.1f} CSS pixels, inside the viewport), closed and "
        "tiles moved with " + ("taps" if touch else "clicks"))
    # The Shuffle button takes a finger however small the window is drawn: 24 CSS pixels of taps
    # at least, reaching below its face where it is drawn shorter; a tap there shuffles.
    x, y, w, h = browser.rect(".client .button")
    face = fit * float(browser.evaluate(
        "getComputedStyle(document.querySelector('.client .button')).getPropertyValue('--height')")[:-2])
    assert h >= 24 and abs(h - max(face, 24.5)) < 0.1, f"the button takes taps on {w:.1f} x {h:.1f} CSS pixels, its face {face:.1f} high"
    if h - face > 1:
        # Near the foot of its reach: the browser moves a tap only a few pixels to a target.
        under = h - 0.75
        press((x + w / 2) * scale, (y + under) * scale)
        board = screen.board_when(lambda b: b != board and d.is_arrangement(b), what="the board shuffled by a tap under the button's face")
        below = y + under - sum(browser.rect(".form")[1::2])
        say(f"the button's face {face:.1f} CSS pixels high, its taps {h:.1f}; a tap {under - face:.1f} under the face "
            f"({'{:.1f} below the window'.format(below) if below > 0 else 'within the window'}) shuffled")
    else:
        say(f"the button's face {face:.1f} CSS pixels high, as its taps")
    if upright_phone:
        # Turned on its side: laid out again, larger, and the board as it was.
        assert browser("rescale", scale=scale, width=viewport[1], height=viewport[0], touch=True) == scale
        d.wait_for(lambda: not browser.evaluate("document.getElementById('turn').checkVisibility()"),
                   what="the hint gone")
        # The hint goes with the style sheet; the window is fitted again when the page hears of
        # the resize, which may come a frame later.
        d.wait_for(lambda: browser.rect(".client")[2] / CLIENT[0] > fit, what="the window fitted larger")
        turned, wider = window_on(browser, photo)
        d.wait_for(lambda: all(c[0] == round(c[2] * scale) for c in browser.page()["canvases"]),
                   what="the picture areas drawn again")
        turned.board_when(lambda b: b == board, what="the board after the phone was turned")
        say(f"turned on its side: fitted at {wider:.3f}, the board as it was")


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
        for screen in SCREENS:
            on_screen(browser, photo, *screen)
        # Every load scrambles the board afresh, from the clock.
        boards = []
        for _ in range(3):
            browser.open(1)
            browser.greeting()
            boards.append(window_on(browser, photo)[0].read_board(covered_ok=True))
        seen = [c for c in range(12) if all(b[c] != "?" for b in boards)]
        shown = [tuple(b[c] for c in seen) for b in boards]
        assert len(seen) >= 6 and len(set(shown)) == 3, f"three loads, boards {boards}"
        print("three loads, three different boards: ok", flush=True)
    finally:
        browser.close()


if __name__ == "__main__":
    main()
    print("1 passed, 0 failed")
