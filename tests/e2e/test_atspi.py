"""test_atspi.py PROGRAM: the Linux build played by a tool that sees only what a screen reader
sees: the accessibility tree of the desktop (AT-SPI), read with pyatspi on a session bus of the
test's own. The board is read from the tiles' names and descriptions alone; the tool acts as a
blind player does, with the keyboard and the screen reader's actions (pressing a tile, a box's
OK, the menu item), follows 30 random moves and their announcements, and solves the puzzle to the
congratulation.
"""
import os
import random
import re
import sys

import desktop as d
from session_bus import SessionBus

PIECE = re.compile(r"^ピース (\d)行(\d)列$")
POSITION = re.compile(r"^位置 (\d)行(\d)列$")
GREETINGS = ["蒼嶺学舎の正面玄関の写真です", "左の写真をクリックして、右の写真と同じようにしてください"]
CONGRATULATION = "すごいですね！　完成しました"
CREDITS = "作成：創作計算部"


def cell_of(match):
    return (int(match.group(1)) - 1) * 4 + int(match.group(2)) - 1


class Tree:
    """The game as AT-SPI shows it."""

    def __init__(self, pyatspi, program):
        self.pyatspi = pyatspi
        name = os.path.basename(program)
        self.app = d.wait_for(lambda: next((a for a in pyatspi.Registry.getDesktop(0) if a and a.name == name), None),
                              what="the game in the accessibility tree")

    def all(self):
        return self.all_under(self.app)

    def showing(self, node):
        return node.getState().contains(self.pyatspi.STATE_SHOWING)

    def find(self, role, name):
        return [n for n in self.all() if n.getRoleName() == role and n.name == name and self.showing(n)]

    def tiles(self):
        """Each showing tile: its piece (from its name) and the cell it stands in (from its
        description)."""
        tiles = {}
        for node in self.all():
            piece = PIECE.match(node.name or "")
            if node.getRoleName() == "push button" and piece and self.showing(node):
                position = POSITION.match(node.description or "")
                assert position, f"{node.name}: description {node.description!r}"
                tiles[cell_of(piece)] = (cell_of(position), node)
        return tiles

    def board(self):
        """The tile in each cell, None where none shows, as desktop.py writes boards."""
        board = [None] * 12
        for tile, (cell, _) in self.tiles().items():
            assert board[cell] is None, f"two tiles in cell {cell}"
            board[cell] = tile
        return board

    def box(self):
        """The message box up, as (its text, its OK button), or None."""
        for alert in self.find("alert", "蒼嶺学舎"):
            texts = [n.name for n in self.all_under(alert) if n.getRoleName() == "label" and n.name]
            ok = [n for n in self.all_under(alert) if n.getRoleName() == "push button" and n.name == "OK"]
            if texts and ok:
                return texts[0], ok[0]
        return None

    def all_under(self, node):
        """The node and all below it; one that went away while it was read is left out."""
        found, todo = [], [node]
        while todo:
            n = todo.pop(0)
            if n is None:
                continue
            found.append(n)
            todo.extend(n.getChildAtIndex(i) for i in range(n.childCount))
        return found

    def press(self, node):
        action = node.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        action.doAction(names.index("Press"))


def main(program):
    rng = random.Random(1219)
    with d.Desktop(window_manager=True) as desk:
        bus = SessionBus(desk.workdir.name, desk.env)
        try:
            os.environ.update(DBUS_SESSION_BUS_ADDRESS=bus.env["DBUS_SESSION_BUS_ADDRESS"], DISPLAY=desk.display)
            import pyatspi  # here: it takes the session bus from the environment
            from gi.repository import GLib
            # Qt's bridge to AT-SPI on, as a screen reader on a desktop has it.
            game = desk.start([program], env=dict(bus.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
            play(pyatspi, GLib, Tree(pyatspi, program), desk, rng)
            assert game.poll() is None, "the game ended"
        finally:
            bus.stop()


def play(pyatspi, GLib, tree, desk, rng):
    described = []  # (piece, description) of every description change announced
    pyatspi.Registry.registerEventListener(
        lambda e: described.append((e.source.name, e.any_data)), "object:property-change:accessible-description")
    context = GLib.MainContext.default()

    def wait(condition, what, timeout=None):
        def pumped():
            while context.iteration(False):
                pass
            try:
                return condition()
            except GLib.Error:  # an object went away while the tree was read: read it again
                return None
        return d.wait_for(pumped, timeout, what=what)

    def close(text):
        shown, ok = wait(lambda: (b := tree.box()) and b[0] == text and b, f"the box \u201c{text}\u201d")
        tree.press(ok)
        # The tree read once per look: the box may go between two reads.
        wait(lambda: not (b := tree.box()) or b[0] != text, f"the box \u201c{text}\u201d to close")

    for text in GREETINGS:
        close(text)
    print("the greetings, read and closed with their OK buttons: ok", flush=True)

    board = wait(lambda: d.is_arrangement(b := tree.board()) and b, "eleven tiles on the board")
    assert sorted(PIECE.match(n.name).group(0) for _, n in tree.tiles().values()) == sorted(
        f"ピース {k // 4 + 1}行{k % 4 + 1}列" for k in range(11))
    assert len(tree.find("image", "見本の写真")) == 1, "the reference picture"
    assert len(tree.find("push button", "シャッフル")) == 1, "the Shuffle button"
    menu = tree.find("menu item", "作成者")
    assert len(menu) == 1, "the credits item"
    print(f"eleven tiles named by their pieces, the reference, the button, the credits item: ok ({board})", flush=True)

    # 30 random moves, by the arrow keys and by pressing tiles in line with the gap; each read
    # back from the descriptions, and announced for every tile it moved.
    for move in range(30):
        gap = d.gap_of(board)
        if rng.random() < 0.5:
            key = rng.choice(["Up", "Down", "Left", "Right"])
            expected = d.after_key(board, key)
            desk.key(key)
        else:
            cell = rng.choice(d.in_line_with(gap))
            expected = d.after_click(board, cell)
            tree.press(tree.tiles()[board[cell]][1])
        moved = {f"ピース {t // 4 + 1}行{t % 4 + 1}列"
                 for t in set(board) | set(expected)
                 if t is not None and board.index(t) != expected.index(t)}
        board = wait(lambda: tree.board() == expected and expected, f"move {move + 1}: {expected}")
        wait(lambda: moved <= {name for name, _ in described}, f"move {move + 1} announced for {sorted(moved)}")
        described.clear()
    print("30 random moves, followed through the descriptions and their announcements: ok", flush=True)

    # Solved by the keys; the congratulation, tile 11 shown, every piece in its place.
    keys = d.solve(board)
    for at in range(0, len(keys), 20):
        desk.key(*keys[at:at + 20])
    wait(lambda: (b := tree.box()) and b[0] == CONGRATULATION, "the congratulation")
    assert tree.board() == list(range(12)), tree.board()
    print(f"solved in {len(keys)} moves read from the tree, congratulated, tile 11 there too: ok", flush=True)
    close(CONGRATULATION)

    tree.press(menu[0])
    close(CREDITS)
    print("the credits, from the menu item: ok", flush=True)


if __name__ == "__main__":
    main(sys.argv[1])
    print("1 passed, 0 failed")
