"""test_a11y.py BUILD_DIR PHOTO: the page played by a tool that sees only what a screen reader sees:
Chromium's accessibility tree (through the DevTools protocol), with the keyboard. The board is
read from the tiles' names and descriptions alone; the tool follows 30 random moves and what the
page announces of them, solves the puzzle to the congratulation, opens the credits from the menu
bar by the keyboard, and checks what a keyboard player sees: the focus on tiles, the button's
border. axe-core, the checker behind browsers' audits, finds no failure of WCAG 2.2 (A and AA)
with a box up nor on the board, on a desktop and on a phone held upright. Then, with the player asking for less motion, the fireworks keep still."""
import os
import random
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
import desktop as d  # noqa: E402
import scenario  # noqa: E402
from test_web import Browser  # noqa: E402

PIECE = re.compile(r"^ピース (\d)行(\d)列$")
POSITION = re.compile(r"^位置 (\d)行(\d)列$")


def cell_of(match):
    return (int(match.group(1)) - 1) * 4 + int(match.group(2)) - 1


def axe_violations(browser):
    """What axe-core (pinned in package-lock.json) finds against WCAG 2.2, levels A and AA, in the
    page as it stands: each rule broken, with the elements that break it."""
    with open(os.path.join(HERE, "node_modules", "axe-core", "axe.min.js"), encoding="utf-8") as f:
        axe = f.read()
    return browser.evaluate(axe + """;
        axe.run(document, {runOnly: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa']}).then(
            (found) => found.violations.map(
            (rule) => rule.id + ': ' + rule.nodes.map((n) => n.target.join(' ')).join(', ')))""")


def nodes(tree):
    yield tree
    for child in tree.get("children", []):
        yield from nodes(child)


def text_of(node):
    return "".join(n.get("name", "") for n in nodes(node) if n["role"] == "StaticText")


def dump(tree, depth=0, out=None):
    """The tree as lines, without the nodes that say nothing (layout and text boxes)."""
    out = [] if out is None else out
    quiet = tree["role"] in ("none", "generic", "InlineTextBox", "LineBreak") and not tree.get("name")
    if not quiet and tree["role"] != "InlineTextBox":
        line = "  " * depth + tree["role"]
        for key in ("name", "description"):
            if tree.get(key):
                line += f" {key}={tree[key]!r}"
        if tree.get("focused"):
            line += " focused"
        out.append(line)
    for child in tree.get("children", []):
        dump(child, depth + (0 if quiet else 1), out)
    return out


class Reader:
    """The page as its accessibility tree shows it."""

    def __init__(self, browser):
        self.browser = browser

    def tree(self):
        return self.browser("ax")

    def dialog(self, node=False):
        """The message box up, the newest (the one before stays a moment, hidden, as the focus
        leaves it): its name (the title) and its text, or None; with node, its node."""
        box = next((n for n in reversed(list(nodes(self.tree()))) if n["role"] == "dialog"), None)
        if node or not box:
            return box
        text = next((text_of(n) for n in nodes(box) if n["role"] == "paragraph"), None)
        return box.get("name"), text

    def board(self, tree=None):
        tree = tree or self.tree()
        group = next((n for n in nodes(tree) if n["role"] == "toolbar" and n.get("name") == "盤面"), None)
        assert group, "no toolbar named 盤面"
        board = [None] * 12
        for node in nodes(group):
            piece = PIECE.match(node.get("name", ""))
            if node["role"] == "button" and piece:
                position = POSITION.match(node.get("description", ""))
                assert position, node
                assert board[cell_of(position)] is None, f"two tiles in one cell: {node}"
                board[cell_of(position)] = cell_of(piece)
        return board

    def said(self):
        """What the page's live region says now."""
        status = [n for n in nodes(self.tree()) if n["role"] == "status"]
        assert len(status) == 1, status
        return text_of(status[0])

    def focused(self):
        """The focused node, as (role, name, description), or None."""
        node = next((n for n in nodes(self.tree()) if n.get("focused")), None)
        return node and (node["role"], node.get("name"), node.get("description"))

    def wait_dialog(self, text):
        box = d.wait_for(lambda: (b := self.dialog()) and b[1] == text and b,
                         what=f"the box \u201c{text}\u201d")
        assert box[0] == "蒼嶺学舎", box
        return box


def greeted(browser, reader):
    for text in scenario.GREETINGS:
        reader.wait_dialog(text)
        assert reader.focused()[:2] == ("dialog", "蒼嶺学舎"), reader.focused()
        browser.key("Return")
    d.wait_for(lambda: not reader.dialog(), what="the greetings to close")
    return d.wait_for(lambda: d.is_arrangement(b := reader.board()) and b, what="the board")


def solve(browser, reader, board):
    keys = d.solve(board)
    browser.key(*keys)
    reader.wait_dialog(scenario.CONGRATULATION)
    return len(keys)


def main(build_dir, photo_path):
    photo = d.photo(photo_path)
    rng = random.Random(1220)
    browser = Browser(os.path.abspath(build_dir))
    reader = Reader(browser)
    try:
        browser.open(1)
        browser.greeting()
        reader.wait_dialog(scenario.GREETINGS[0])
        assert not [n for n in nodes(reader.dialog(node=True)) if n["role"] in ("img", "image") or n.get("name") == "i"], \
            "the box's icon is read"
        assert not (broken := axe_violations(browser)), f"axe, with a box up: {broken}"
        board = greeted(browser, reader)
        assert not (broken := axe_violations(browser)), f"axe, on the board: {broken}"
        tree = reader.tree()
        named = lambda role, name: [n for n in nodes(tree) if n["role"] == role and n.get("name") == name]  # noqa: E731
        assert sorted(PIECE.match(n["name"]).group(0) for n in nodes(tree) if PIECE.match(n.get("name", ""))) == \
            sorted(f"ピース {k // 4 + 1}行{k % 4 + 1}列" for k in range(11))
        assert len(named("image", "見本の写真")) == 1, "the reference picture"
        assert len(named("button", "シャッフル")) == 1, "the Shuffle button"
        assert len(named("menuitem", "作成者")) == 1, "the credits item"
        print("the greetings, each a dialog named by its title and holding its text, focused, the icon unread; "
              f"eleven tiles in the toolbar 盤面, the reference, the button, the credits item; axe finds no failure: ok ({board})", flush=True)
        print("the tree:\n" + "\n".join(dump(tree)), flush=True)

        # The Shuffle button stands out from the window at 3:1 at least.
        ratio = browser.evaluate("""(() => {
            const lum = (c) => { const [r, g, b] = c.match(/\\d+/g).slice(0, 3).map((v) => {
                v /= 255; return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; });
                return 0.2126 * r + 0.7152 * g + 0.0722 * b; };
            const border = lum(getComputedStyle(document.querySelector('.button'), '::before').borderTopColor);
            const window = lum(getComputedStyle(document.querySelector('.client')).backgroundColor);
            return (Math.max(border, window) + 0.05) / (Math.min(border, window) + 0.05);
        })()""")
        assert ratio >= 3, f"the Shuffle button's border is {ratio:.2f}:1 against the window"

        # The focus shows on a tile reached by the keyboard, and not on one clicked.
        left, top, _, _ = browser.rect(".client")
        screen = d.Screen.at(browser, (round(left), round(top)), photo, 1)
        browser.key("Tab")
        assert browser.evaluate("document.activeElement.matches('canvas.picture:focus-visible')"), \
            "no focus mark on a tile reached with Tab"
        assert browser.evaluate("getComputedStyle(document.activeElement).outlineStyle") != "none"
        browser.click(*screen.cell_centre(d.gap_of(board)))
        browser.key("shift+Tab", "Tab")  # tile 1, from the keyboard
        browser.click(*screen.cell_centre(next(c for c, t in enumerate(board) if t not in (None, 1)
                                               and c not in d.in_line_with(d.gap_of(board)))))
        assert not browser.evaluate("document.activeElement.matches(':focus-visible')"), "a focus mark after a click"
        print(f"the button's border {ratio:.1f}:1; the focus marked from the keyboard only: ok", flush=True)

        # 30 random moves by the arrow keys, each read back and announced.
        for move in range(30):
            key = rng.choice(["Up", "Down", "Left", "Right"])
            expected = d.after_key(board, key)
            browser.key(key)
            board = d.wait_for(lambda: reader.board() == expected and expected, what=f"move {move + 1}")
        print("30 random moves, followed through the descriptions: ok", flush=True)

        # The live region names each piece a move slid and where it went.
        for key in ["Up", "Down", "Left", "Right"]:
            expected = d.after_key(board, key)
            if expected == board:
                continue
            tile = next(t for t in range(11) if board.index(t) != expected.index(t))
            browser.key(key)
            board = d.wait_for(lambda: reader.board() == expected and expected, what=f"the move {key}")
            cell = expected.index(tile)
            want = f"ピース {tile // 4 + 1}行{tile % 4 + 1}列を位置 {cell // 4 + 1}行{cell % 4 + 1}列へ"
            d.wait_for(lambda: reader.said() == want, what=f"the announcement \u201c{want}\u201d")
        print("each move announced in the live region: ok", flush=True)

        # The menu bar from the keyboard: F10 (and Alt alone) reach the credits item, Return
        # chooses it, Escape leaves; the focus comes back where it was.
        before = reader.focused()
        for enter in ["F10", "Alt"]:
            browser.key(enter)
            item = d.wait_for(lambda: (f := reader.focused()) and f[0] == "menuitem" and f,
                              what=f"the menu item focused by {enter}")
            assert item[1] == "作成者", item
            browser.key("Escape")
            d.wait_for(lambda: reader.focused() == before, what="the focus back from the menu bar")
        browser.key("F10")
        browser.key("Return")
        reader.wait_dialog(scenario.CREDITS)
        browser.key("Escape")
        d.wait_for(lambda: not reader.dialog() and reader.focused() == before, what="the credits closed, focus back")
        print("the credits from the keyboard: F10 or Alt, then Return; Escape leaves: ok", flush=True)

        moves = solve(browser, reader, board)
        browser.key("Return")
        d.wait_for(lambda: not reader.dialog(), what="the congratulation to close")
        assert reader.board() == list(range(12)), reader.board()
        print(f"solved in {moves} moves read from the tree, congratulated, tile 11 there too: ok", flush=True)

        # On a phone held upright the window is drawn at a third of its size; every target still
        # passes axe, the Shuffle button's by the taps it takes below its face.
        browser.open(1.75, (412, 823), True)
        greeted(browser, reader)
        assert not (broken := axe_violations(browser)), f"axe, on the board on a phone: {broken}"
        print("on a phone held upright, axe finds no failure on the board: ok", flush=True)

        # Less motion: the fireworks keep still. Without the wish, they move.
        for reduce in [True, False]:
            browser.open(1)
            if reduce:
                browser("media", features=[{"name": "prefers-reduced-motion", "value": "reduce"}])
            board = greeted(browser, reader)
            solve(browser, reader, board)
            d.wait_for(lambda: not screen.reference_is_photo(), what="the fireworks")
            frames = []
            for _ in range(6):
                browser.settle()
                shot = browser.screenshot()
                frames.append(shot.crop((screen.origin[0] + 553, screen.origin[1] + 17,
                                         screen.origin[0] + 1080, screen.origin[1] + 456)).tobytes())
            still = len(set(frames)) == 1
            assert still == reduce, f"{'reduced' if reduce else 'full'} motion: {len(set(frames))} different frames of 6"
        print("asked for less motion, the fireworks keep still; otherwise they move: ok", flush=True)
        log = browser("requests")
        assert log["errors"] == [], log["errors"]
    finally:
        browser.close()


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
    print("1 passed, 0 failed")
