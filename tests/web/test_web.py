"""test_web.py BUILD_DIR PHOTO [--scale S]...: the page built for browsers, played in Debian's
Chromium (headless) as a player would: the screen read back from screenshots, real keys and clicks.
At each device scale given (1 and 2 by default), in a fresh private window each."""
import argparse
import io
import json
import os
import random
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import desktop as d  # noqa: E402  (the board as read from the screen, and the rules)
from PIL import Image  # noqa: E402

GREETINGS = ["蒼嶺学舎の正面玄関の写真です", "左の写真をクリックして、右の写真と同じようにしてください"]
CONGRATULATION = "すごいですね！　完成しました"
CREDITS = "作成：創作計算部"
# The desktop tests' key names, as the browser names them.
KEYS = {"Down": "ArrowDown", "Up": "ArrowUp", "Left": "ArrowLeft", "Right": "ArrowRight",
        "Return": "Enter", "space": "Space", "a": "KeyA", "Escape": "Escape", "Tab": "Tab",
        "shift+Tab": "Shift+Tab"}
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


def wait_box(browser, text, what):
    box = d.wait_for(lambda: (b := browser.box()) and b["text"] == text and b, 10, what=what)
    assert box["title"] == "蒼嶺学舎", box
    return box


def play(browser, photo, scale, rng):
    browser.open(scale)
    box = wait_box(browser, GREETINGS[0], "the first greeting")
    assert box["icon"] == "information", box
    left, top, width, height = browser.rect(".client")
    assert (width, height) == (1135, 512), f"client area {width} x {height} CSS pixels"
    screen = d.Screen.at(browser, (round(left * scale), round(top * scale)), photo, scale)
    page = browser.page()
    assert (page["title"], page["caption"], page["menu"]) == ("パズル", "パズル", ["作成者"]), page
    assert page["icon"] == 32 and page["font"], page
    assert_crisp(page["canvases"], scale)
    behind = screen.read_board(covered_ok=True)
    seen = [t for t in behind if t not in ("?", None)]
    assert len(seen) >= 6 and len(set(seen)) == len(seen), behind
    assert any(t not in ("?", None) and t != cell for cell, t in enumerate(behind)), \
        f"the board behind the greeting is not scrambled: {behind}"
    print(f"[scale {scale}] page, caption, menu, icon, font, client size, crisp canvases and a "
          "scrambled board behind the first greeting: ok", flush=True)

    # The greeting blocks the board: clicks on tiles in line with the gap, and arrow keys, move
    # nothing. Where the gap stands behind the box, each cell it may be in gets such a click.
    clicked = d.cells_to_try_under_a_box(behind)
    for cell in clicked:
        browser.click(*screen.cell_centre(cell))
    browser.key("Down", "Right", "Up", "Left")
    browser.settle()
    assert browser.scrolled() == [0, 0], "keys for the greeting scrolled the page behind it"
    now = screen.read_board(covered_ok=True)
    assert now == behind, f"input went past the greeting: {behind} -> {now}"
    assert browser.box()["text"] == GREETINGS[0]
    browser.key("Return")
    wait_box(browser, GREETINGS[1], "the second greeting")
    browser.key("Return")
    d.wait_for(lambda: not browser.box(), 5, what="the greetings to close")
    time.sleep(0.5)
    assert not browser.box(), "a third box came after the greetings"
    board = screen.read_board()
    assert d.is_arrangement(board), board
    assert all(b == "?" or a == b for a, b in zip(board, behind)), (board, behind)
    assert any(c in d.in_line_with(d.gap_of(board)) for c in clicked), \
        f"no click while the greeting was up was in line with the gap: {clicked}, {board}"
    # The page activates the form once: back from another tab, no greeting again.
    browser("elsewhere")
    browser("back")
    time.sleep(0.5)
    assert not browser.box(), "the greetings came again when the page came back"
    print(f"[scale {scale}] two greetings, closed with Return, input meanwhile blocked, "
          "once only: ok", flush=True)

    # Keys move as the rules say, and scroll nothing.
    for key in ["Down", "Right", "Up", "Left", "Left", "Down", "a", "Up"]:
        expected = d.after_key(board, key)
        browser.key(key)
        assert browser.scrolled() == [0, 0], f"{key} scrolled the page"
        board = screen.board_when(lambda b: b == expected, 3, what=f"the board after {key}")
    print(f"[scale {scale}] arrow keys: ok", flush=True)

    # Tab walks the tab order from tile 0 over tiles 1 to 10 (tile 11 is hidden) to the Shuffle
    # button, where Space presses it, and Return does too.
    for key in ["space", "Return"]:
        before = board
        if key == "space":
            browser.key(*["Tab"] * 11, "space")
        else:
            assert browser.evaluate("document.activeElement.textContent") == "シャッフル"
            browser.key("Return")
        board = screen.board_when(lambda b: b != before and d.is_arrangement(b), 3,
                                  what=f"a shuffle from the keyboard ({key})")
    # Shift+Tab goes back to tile 10, whose keys move the board again.
    browser.key("shift+Tab")
    key = "Left" if d.after_key(board, "Left") != board else "Right"
    expected = d.after_key(board, key)
    browser.key(key)
    board = screen.board_when(lambda b: b == expected, 3, what="a move after Shift+Tab")
    # The picture areas stand in the page as the window makes them: the hidden Picture1, the
    # twelve tiles, the reference picture.
    assert browser.evaluate("Array.from(document.querySelectorAll('canvas.picture'))"
                            ".indexOf(document.activeElement)") == 1 + 10, "Shift+Tab went elsewhere"
    print(f"[scale {scale}] tab order to the Shuffle button, Space, Return, Shift+Tab back: ok", flush=True)

    # Clicks on tiles in the gap's row and column, and on one that cannot move.
    board = d.play_clicks(browser.click, screen, board, rng)
    print(f"[scale {scale}] clicks: ok", flush=True)

    before = board
    browser.click(*screen.to_screen(*d.SHUFFLE_CENTRE))
    board = screen.board_when(lambda b: b != before and d.is_arrangement(b), 3,
                              what="a shuffled board")
    print(f"[scale {scale}] shuffle: ok", flush=True)

    # Solve it with keys; the congratulation comes with tile 11 shown and the fireworks behind.
    keys = d.solve(board)
    print(f"[scale {scale}] solving in {len(keys)} moves", flush=True)
    browser.click(*screen.cell_centre(d.gap_of(board)))  # the focus on the board, moving nothing
    browser.key(*keys)
    box = wait_box(browser, CONGRATULATION, "the congratulation")
    assert box["icon"] == "exclamation", box
    d.wait_for(lambda: not screen.reference_is_photo(), 3, what="fireworks behind the box")
    behind = screen.read_board(covered_ok=True)
    assert behind[11] == 11 and all(t in ("?", cell) for cell, t in enumerate(behind)), behind
    # The box blocks the board: keys, and clicks on tiles in line with the gap, change nothing.
    browser.key("Down", "Right")
    for cell in [c for c in d.in_line_with(11) if behind[c] != "?"][:2]:
        browser.click(*screen.cell_centre(cell))
    browser.settle()
    assert browser.box() and browser.box()["text"] == CONGRATULATION, "the congratulation went"
    assert screen.read_board(covered_ok=True) == behind
    browser.key("Return")
    d.wait_for(lambda: not browser.box(), 5, what="the congratulation to close")
    assert screen.read_board() == list(range(12))
    print(f"[scale {scale}] solved with keys, congratulated, tile 11 shown, input blocked: ok", flush=True)
    d.wait_for(lambda: screen.reference_is_photo(), 8, what="the reference picture after the show")
    print(f"[scale {scale}] reference picture restored after the show: ok", flush=True)

    # Credits from the menu, closed with Escape, then with the box's close button.
    solved = screen.read_board()
    for close in ["Escape", "close button"]:
        browser.click(*screen.menu_item())
        box = wait_box(browser, CREDITS, "the credits")
        assert box["icon"] == "information", box
        if close == "Escape":
            browser.key("Escape")
        else:
            x, y, w, h = browser.rect("dialog.box .box-close")
            browser("click", x=x + w / 2, y=y + h / 2)
        d.wait_for(lambda: not browser.box(), 5, what=f"the credits to close ({close})")
    assert screen.read_board() == solved
    print(f"[scale {scale}] credits, closed with Escape and with the close button: ok", flush=True)

    # A burst of random input, also while boxes are up: the page stays sound and the board an
    # arrangement of the tiles.
    names = ["Up", "Down", "Left", "Right", "a", "space", "Return", "Escape", "Tab", "shift+Tab"]
    for _ in range(300):
        if rng.random() < 0.6:
            browser.key(rng.choice(names))
        elif rng.random() < 0.05:
            browser.click(*screen.menu_item())
        else:
            browser.click(screen.origin[0] + rng.randrange(0, screen.dev(1135)),
                          screen.origin[1] + rng.randrange(0, screen.dev(512)))
    for _ in range(50):
        if not browser.box():
            break
        browser.key("Return")
        time.sleep(0.1)
    assert browser.scrolled() == [0, 0], "the input scrolled the page"
    board = screen.board_when(d.is_whole, 3, what="a valid board after the burst")
    print(f"[scale {scale}] random burst: page in place, board valid: ok", flush=True)

    # Only the page's own files were asked for, and the page reported no error.
    log = browser("requests")
    assert log["errors"] == [], log["errors"]
    fetched = sorted(url for url in log["asked"] if not url.startswith("blob:"))  # its own icon
    assert fetched == sorted(PAGE_FILES) == sorted(log["served"]) and not log["refused"], log
    print(f"[scale {scale}] no request beyond the page's files, no error: ok", flush=True)

    # The same page on a screen of another scale: drawn again for it, the board as it was.
    other = 2 if scale == 1 else 1
    assert browser.rescale(other) == other
    d.wait_for(lambda: all(c[0] == round(c[2] * other) for c in browser.page()["canvases"]), 3,
               what="the picture areas at the new scale")
    assert_crisp(browser.page()["canvases"], other)
    rescaled = d.Screen.at(browser, (round(left * other), round(top * other)), photo, other)
    rescaled.board_when(lambda b: b == board, 3, what="the board at the new scale")
    print(f"[scale {scale}] moved to scale {other}: drawn again, crisp, board as it was: ok", flush=True)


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
            wait_box(browser, GREETINGS[0], "the first greeting")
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
