"""test_e2e.py [--wine] PROGRAM PHOTO: the built game on a real X server, used only through the
screen, the keyboard and the mouse, as a player would. With --wine, PROGRAM is the Windows build,
run under Wine."""
import contextlib
import random
import subprocess
import sys
import tempfile
import time

import desktop as d
from wine import Wine


def main(program, photo_path, under_wine=False):
    photo = d.photo(photo_path)
    rng = random.Random(1213)  # the clicks and the burst of input are the same every run
    with d.Desktop(window_manager=True, focus_for_keys=under_wine) as desk, \
            contextlib.ExitStack() as cleanup:
        errors = tempfile.TemporaryFile(mode="w+")
        if under_wine:
            wine = Wine(desk, desk.workdir.name)
            cleanup.callback(wine.stop)
            started = time.monotonic()
            wine.prepare()
            print(f"wine prefix ready in {time.monotonic() - started:.1f} s", flush=True)

        def start(stderr):
            return wine.start(program, stderr=stderr) if under_wine else desk.start([program], stderr=stderr)

        game = start(errors)

        def boxes():
            return desk.windows(d.BOX_TITLE)

        def box():
            """The message box in front, to give the keys to."""
            return (boxes() or [None])[0]

        # The window, with its caption, and the first greeting in front of it.
        window = d.wait_for(lambda: (desk.windows(d.TITLE) or [None])[0], 15, what="the game window")
        first_box = d.wait_for(lambda: (boxes() or [None])[0], 10, what="the first greeting")
        screen = d.Screen(desk, window, photo)
        assert (screen.client_width, screen.client_height) == (1135, 512), \
            f"client area {screen.client_width} x {screen.client_height}"
        assert {(16, 16), (32, 32)} <= desk.icon_sizes(window), desk.icon_sizes(window)
        behind = first_board = screen.read_board(covered_ok=True)
        seen = [t for t in behind if t not in ("?", None)]
        assert len(seen) >= 6 and len(set(seen)) == len(seen), behind
        assert any(t not in ("?", None) and t != cell for cell, t in enumerate(behind)), \
            f"the board behind the greeting is not scrambled: {behind}"
        print("window, caption, icons, client size and scrambled board behind the first greeting: ok",
              flush=True)

        # The greeting blocks the board: a click on a tile in line with the gap moves nothing.
        # Where the gap stands behind the box, each cell it may be in gets such a click.
        clicked = d.cells_to_try_under_a_box(behind)
        for cell in clicked:
            desk.click(*screen.cell_centre(cell))
            screen.repainted()
            assert screen.read_board(covered_ok=True) == behind, \
                f"a click on cell {cell} went past the greeting"
        desk.close_box(first_box, boxes)
        second_box = d.wait_for(lambda: boxes() and boxes()[0] != first_box and boxes()[0], 5,
                                what="the second greeting")
        desk.close_box(second_box, boxes)
        time.sleep(0.5)
        assert not boxes(), "a third box came after the greetings"
        board = screen.board_when(d.is_arrangement, 3, what="the board after the greetings")
        assert all(b == "?" or a == b for a, b in zip(board, behind)), (board, behind)
        assert any(c in d.in_line_with(d.gap_of(board)) for c in clicked), \
            f"no click while the greeting was up was in line with the gap: {clicked}, {board}"
        print("two greetings, closed with Return, clicks meanwhile blocked: ok", flush=True)

        # Keys move as the rules say.
        for key in ["Down", "Right", "Up", "Left", "Left", "Down", "a", "Up"]:
            expected = d.after_key(board, key)
            desk.key(key, focus=window)
            board = screen.board_when(lambda b: b == expected, 3, what=f"the board after {key}")
        print("arrow keys: ok", flush=True)

        # Tab walks the tab order from tile 0 over tiles 1 to 10 (tile 11 is hidden) to the
        # Shuffle button, where Space presses it.
        before = board
        desk.key(*["Tab"] * 11, "space", focus=window)
        board = screen.board_when(lambda b: b != before and d.is_arrangement(b), 3,
                                  what="a shuffle from the keyboard")
        print("tab order to the Shuffle button, Space: ok", flush=True)

        # Clicks on tiles in the gap's row and column, and on one that cannot move.
        board = d.play_clicks(desk.click, screen, board, rng)
        print("clicks: ok", flush=True)

        # Shuffle.
        before = board
        desk.click(*screen.to_screen(*d.SHUFFLE_CENTRE))
        # Each tile repaints on its own: wait for a whole arrangement, not the first change.
        board = screen.board_when(lambda b: b != before and d.is_arrangement(b), 3,
                                  what="a shuffled board")
        print("shuffle: ok", flush=True)

        # Solve it with keys; the congratulation comes with tile 11 shown.
        keys = d.solve(board)
        print(f"solving in {len(keys)} moves", flush=True)
        desk.click(*screen.cell_centre(d.gap_of(board)))  # focus back on the board, moving nothing
        for chunk in range(0, len(keys), 20):
            desk.key(*keys[chunk:chunk + 20], focus=window)
        d.wait_for(boxes, 10, what="the congratulation")
        d.wait_for(lambda: not screen.reference_is_photo(), 3, what="fireworks behind the box")
        # The box blocks the board: keys given to the game window itself, and clicks on tiles in
        # line with the gap, change nothing once the game has handled them.
        behind = screen.read_board(covered_ok=True)
        desk.give_focus(window)
        desk.key("Down", "Right")
        for cell in [c for c in d.in_line_with(11) if behind[c] != "?"][:2]:
            desk.click(*screen.cell_centre(cell))
        screen.repainted()
        assert boxes(), "the congratulation closed by itself"
        behind = screen.read_board(covered_ok=True)
        assert behind[11] == 11 and all(t in ("?", cell) for cell, t in enumerate(behind)), behind
        desk.close_box(box(), boxes)
        d.wait_for(lambda: not boxes(), 5, what="the congratulation to close")
        screen.board_when(lambda b: b == list(range(12)), 3, what="the solved board with tile 11")
        print("solved with keys, congratulated, tile 11 shown: ok", flush=True)
        # The fireworks play, then leave the reference photograph as it was.
        d.wait_for(lambda: screen.reference_is_photo(), 8, what="the reference picture after the show")
        print("reference picture restored after the show: ok", flush=True)

        # Credits from the menu, the board untouched.
        solved = screen.read_board()
        desk.click(*screen.menu_item())
        desk.close_box(d.wait_for(box, 5, what="the credits"), boxes)
        d.wait_for(lambda: not boxes(), 5, what="the credits to close")
        screen.board_when(lambda b: b == solved, 3, what="the board as it was after the credits")
        print("credits: ok", flush=True)

        # A burst of random input, including while boxes are up: the game stays alive and the
        # board stays an arrangement of the tiles.
        keys = ["Up", "Down", "Left", "Right", "a", "space", "Return", "Escape", "Tab", "shift+Tab"]
        for i in range(300):
            if rng.random() < 0.6:
                if under_wine:  # the box in front, or the game, has the keyboard
                    desk.xdotool("windowfocus", box() or window, check=False)
                desk.xdotool("key", rng.choice(keys))
            else:
                desk.click(screen.origin[0] + rng.randrange(0, 1135),
                           screen.origin[1] + rng.randrange(0, 512))
        for _ in range(50):
            if not boxes():
                break
            desk.key("Return", focus=box())
            time.sleep(0.1)
        assert game.poll() is None, "the game died under random input"
        board = screen.board_when(d.is_whole, 3, what="a valid board after the burst")
        print("random burst: alive, board valid: ok", flush=True)

        # Closing the window ends the program cleanly.
        if under_wine:
            # The close button of the caption the program draws itself. (Alt+F4 would not do:
            # the window manager keeps that key for the windows it manages.)
            desk.click(*screen.close_button())
        else:
            desk.xdotool("windowactivate", "--sync", window, check=False)
            desk.key("alt+F4")
        status = game.wait(10)
        errors.seek(0)
        assert status == 0, f"exit status {status}; the program said:\n{errors.read()[-4000:]}"
        d.wait_for(lambda: not desk.windows(d.TITLE), 10, what="the window to go")
        print("closed, exit status 0: ok", flush=True)

        # Every start scrambles the board afresh, from the clock: two more starts, each with a
        # board of its own behind the first greeting.
        boards = [first_board]
        for _ in range(2):
            again = start(subprocess.DEVNULL)
            window = d.wait_for(lambda: (desk.windows(d.TITLE) or [None])[0], 15, what="the game window")
            d.wait_for(boxes, 10, what="the first greeting")
            boards.append(d.Screen(desk, window, photo).read_board(covered_ok=True))
            again.kill()
            again.wait(10)
            if under_wine:
                wine.stop()
            d.wait_for(lambda: not desk.windows(d.TITLE), 10, what="the window to go")
        seen = [c for c in range(12) if all(b[c] != "?" for b in boards)]
        shown = [tuple(b[c] for c in seen) for b in boards]
        assert len(seen) >= 6 and len(set(shown)) == 3, f"three starts, boards {boards}"
        print("three starts, three different boards: ok", flush=True)


if __name__ == "__main__":
    args = sys.argv[1:]
    wine_build = args[0] == "--wine"
    if wine_build:
        args = args[1:]
    main(args[0], args[1], under_wine=wine_build)
    print("1 passed, 0 failed")
