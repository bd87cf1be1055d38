"""test_orca.py (PROGRAM | --web PAGE): the game played as a blind player plays it, with Orca at its
default settings, and checked by what Orca speaks: both greetings read with their title, and
where the focus lands after each box; 20 moves by the arrow keys, each spoken once and nothing
said of an earlier one; a shuffle from the keyboard, and the board it leaves; the credits reached
with F10; a solve by the keys, to the congratulation. PROGRAM is the Linux build, on a desktop with
a window manager; --web PAGE is the page's folder, served to Debian's Chromium on the same desktop.
It prints how long each move took to be spoken.

The board at the start is read from the accessibility tree (AT-SPI), as a second tool beside
Orca: from there on it is followed by the rules, and every announcement must say what they say.
"""
import argparse
import functools
import http.server
import os
import random
import re
import secrets
import statistics
import subprocess
import sys
import threading

import screen_reader
from screen_reader import d

sys.path.insert(0, os.path.join(screen_reader.HERE, "..", "e2e"))
from test_atspi import Tree  # noqa: E402

TITLE = "蒼嶺学舎"
GREETINGS = ["蒼嶺学舎の正面玄関の写真です", "左の写真をクリックして、右の写真と同じようにしてください"]
CONGRATULATION = "すごいですね！　完成しました"
CREDITS = "作成：創作計算部"
MOVED = re.compile(r"ピース \d行\d列を位置 \d行\d列へ")
ROW = re.compile(r"(\d)行目 ([^。]*)。")


def name(tile):
    return f"ピース {tile // 4 + 1}行{tile % 4 + 1}列"


def position(cell):
    return f"位置 {cell // 4 + 1}行{cell % 4 + 1}列"


def announcement(board, key):
    """What the move of `key` on `board` must be announced as, and the board after it."""
    after = d.after_key(board, key)
    gap = d.gap_of(board)
    return f"{name(after[gap])}を{position(gap)}へ", after


def board_said(text):
    """The board as a shuffle's announcement reads it: row by row, each cell a piece or 空き."""
    board = []
    for _, cells in ROW.findall(text):
        for cell in cells.split("、"):
            m = re.fullmatch(r"ピース (\d)行(\d)列", cell)
            board.append((int(m.group(1)) - 1) * 4 + int(m.group(2)) - 1 if m else None)
    return board


class Page:
    """The page's folder served on 127.0.0.1 under a random path, which Chromium is given in a file
    only this user can read (a command line is anyone's to read)."""

    def __init__(self, folder, private):
        token = secrets.token_urlsafe(18)

        class Handler(http.server.SimpleHTTPRequestHandler):
            def translate_path(self, path):
                prefix = f"/{token}/"
                return super().translate_path(path[len(prefix) - 1:] if path.startswith(prefix) else "/nothing")

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=folder))
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.start = os.path.join(private, "start.html")
        with open(self.start, "w") as f:
            f.write(f'<meta http-equiv="refresh" content="0;url=http://127.0.0.1:{self.server.server_address[1]}'
                    f'/{token}/index.html">')

    def stop(self):
        self.server.shutdown()


class Player:
    """Keys to the game through the X server, and what Orca says back: each action is a stretch of
    Orca's speech from the moment it was taken to the next action's."""

    def __init__(self, reader, desk):
        self.reader = reader
        self.desk = desk
        # (what, the texts it must bring once each, index of its first utterance): from the
        # program's start, then from each key on.
        self.stretches = [("the start", [], 0)]
        self.latencies = []

    def act(self, key, what, expected=None):
        since = len(self.reader.spoken())
        self.stretches.append((what, [expected] if expected else [], since))
        return since, self.reader.key(key)

    def expect(self, text):
        """The stretch under way must bring `text` (a box it opens), once."""
        self.stretches[-1][1].append(text)

    def hear(self, text, since, what):
        """The first utterance since `since` that has `text` in it."""
        return self.reader.wait_said(lambda u: text in u.text, since, what)

    def check(self):
        """Each move's announcement spoken once in its stretch, and no other move's there: nothing
        said twice, nothing stale."""
        said = self.reader.spoken()
        ends = [s for _, _, s in self.stretches[1:]] + [len(said)]
        problems = []
        for (what, expected, start), end in zip(self.stretches, ends):
            texts = [u.text for u in said[start:end]]
            for text in expected:
                count = sum(text in t for t in texts)
                if count != 1:
                    problems.append(f"{what}: {text!r} spoken {count} times: {texts}")
            others = [t for t in texts for m in MOVED.findall(t) if m not in expected]
            if others:
                problems.append(f"{what}: another move said: {others}")
        assert not problems, "\n".join(problems)


def close_box(player, text, landing, what):
    """A box showing `text` read with its title, once; closed with Return; where the focus lands
    (`landing`, if any) read after it."""
    player.expect(text)
    since = player.stretches[-1][2]
    player.hear(text, since, f"the box \u201c{text}\u201d")
    said = player.reader.spoken()
    titled = any(TITLE in u.text.replace(text, "") for u in said[since:])
    assert titled, f"{what}: the title {TITLE} not read: {said[since:]}"
    count = sum(text in u.text for u in said[since:])
    assert count == 1, f"{what}: {text!r} read {count} times: {said[since:]}"
    since, _ = player.act("Return", f"{what} closed")
    if landing:
        player.hear(landing, since, f"the focus after {what}")


def play(player, tree, rng, say):
    reader = player.reader
    for n, text in enumerate(GREETINGS):
        close_box(player, text, name(0) if n == 1 else None, f"greeting {n + 1}")
    say("both greetings read with their title, once each, and the focus after them")

    board = d.wait_for(lambda: d.is_arrangement(b := tree.board()) and b, what="the board in the tree")

    def move(key, what):
        nonlocal board
        expected, after = announcement(board, key)
        since, sent = player.act(key, what, expected)
        _, heard = player.hear(expected, since, f"{what}: {expected}")
        player.latencies.append(heard.at - sent)
        board = after

    for n in range(20):
        keys = [k for k in ("Up", "Down", "Left", "Right") if d.after_key(board, k) != board]
        move(rng.choice(keys), f"move {n + 1}")
    say(f"20 moves, each spoken once (in {max(player.latencies):.2f} s at the most)")

    # The Shuffle button from the keyboard: past tiles 1 to 10 (tile 11 is hidden), and Space.
    for n in range(11):
        since, _ = player.act("Tab", f"Tab {n + 1}")
    player.hear("シャッフル", since, "the Shuffle button")
    since, _ = player.act("space", "the shuffle")
    _, heard = player.hear("シャッフルしました。", since, "the shuffle's announcement")
    board = board_said(heard.text)
    read = d.wait_for(lambda: d.is_arrangement(b := tree.board()) and b, what="the board after the shuffle")
    assert board == read, f"the shuffle said {board}, the tree shows {read}"
    since, _ = player.act("shift+Tab", "back to tile 10")
    player.hear(name(10), since, "tile 10")
    say("the shuffle from the keyboard, said with the board it left")

    since, _ = player.act("F10", "F10")
    player.hear("作成者", since, "the credits item")
    player.act("Return", "the credits chosen")
    close_box(player, CREDITS, name(10), "the credits")
    say("F10 to the credits item, the credits read with their title, the focus after them")

    keys = d.solve(board)
    for n, key in enumerate(keys):
        move(key, f"solving, move {n + 1}")
    close_box(player, CONGRATULATION, name(10), "the congratulation")
    say(f"solved in {len(keys)} moves, each spoken, and the congratulation read with its title")
    player.check()
    say("no move said twice, none said after its time")
    print(f"moves spoken after their key: median {statistics.median(player.latencies):.3f} s, "
          f"at the most {max(player.latencies):.3f} s ({len(player.latencies)} moves)", flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program", nargs="?")
    parser.add_argument("--web")
    args = parser.parse_args()
    rng = random.Random(2027)

    def say(line):
        print(f"{'web' if args.web else 'qt'}: {line}: ok", flush=True)

    with d.Desktop(window_manager=True, size="1400x900") as desk, screen_reader.Orca(desk) as reader:
        os.environ.update(DBUS_SESSION_BUS_ADDRESS=reader.env["DBUS_SESSION_BUS_ADDRESS"], DISPLAY=desk.display)
        import pyatspi  # here: it takes the session bus from the environment
        page = None
        try:
            if args.web:
                page = Page(args.web, reader.folder)
                game = desk.start(
                    ["chromium", "--no-sandbox", "--force-renderer-accessibility",
                     f"--user-data-dir={os.path.join(reader.folder, 'chromium')}", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--disable-features=Translate,TranslateUI", "--disable-gpu", "--lang=ja",
                     "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
                     "--window-position=0,0", "--window-size=1400,900", f"--app=file://{page.start}"],
                    env=dict(reader.env, ACCESSIBILITY_ENABLED="1"),
                    stdout=open(os.path.join(reader.folder, "chromium.out"), "w"), stderr=subprocess.STDOUT)
                tree = Tree(pyatspi, "Chromium")
            else:
                game = desk.start([args.program], env=dict(reader.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
                tree = Tree(pyatspi, args.program)
            play(Player(reader, desk), tree, rng, say)
            assert game.poll() is None, "the game ended"
        finally:
            if page:
                page.stop()


if __name__ == "__main__":
    main()
    print("1 passed, 0 failed")
