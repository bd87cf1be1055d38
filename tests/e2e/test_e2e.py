"""test_e2e.py [--wine] PROGRAM PHOTO: the built game on a real X server, used only through the
screen, the keyboard and the mouse, as a player would: the shared scenario (scenario.py) and what
a desktop program adds to it (its icons, closing it, a new board at every start). With --wine,
PROGRAM is the Windows build, run under Wine."""
import contextlib
import random
import subprocess
import sys
import tempfile
import time

import desktop as d
import scenario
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

        def boxes():
            return desk.windows(d.BOX_TITLE)

        game = start(errors)
        window = d.wait_for(lambda: (desk.windows(d.TITLE) or [None])[0], what="the game window")
        d.wait_for(boxes, what="the first greeting")
        driver = d.X11Driver(desk, window, photo)
        screen = driver.screen
        assert (screen.client_width, screen.client_height) == (1135, 512), \
            f"client area {screen.client_width} x {screen.client_height}"
        assert {(16, 16), (32, 32)} <= desk.icon_sizes(window), desk.icon_sizes(window)
        first_board = screen.read_board(covered_ok=True)
        print("window, caption, icons and client size: ok", flush=True)

        scenario.play(driver, rng, lambda line: print(f"{line}: ok", flush=True))
        assert game.poll() is None, "the game died"

        # Closing the window ends the program cleanly.
        if under_wine:
            # The close button of the caption the program draws itself. (Alt+F4 would not do:
            # the window manager keeps that key for the windows it manages.)
            desk.click(*screen.close_button())
        else:
            desk.xdotool("windowactivate", "--sync", window, check=False)
            desk.key("alt+F4")
        status = game.wait(d.PATIENCE)
        errors.seek(0)
        assert status == 0, f"exit status {status}; the program said:\n{errors.read()[-4000:]}"
        d.wait_for(lambda: not desk.windows(d.TITLE), what="the window to go")
        print("closed, exit status 0: ok", flush=True)

        # Every start scrambles the board afresh, from the clock: two more starts, each with a
        # board of its own behind the first greeting.
        boards = [first_board]
        for _ in range(2):
            again = start(subprocess.DEVNULL)
            window = d.wait_for(lambda: (desk.windows(d.TITLE) or [None])[0], what="the game window")
            d.wait_for(boxes, what="the first greeting")
            boards.append(d.Screen(desk, window, photo).read_board(covered_ok=True))
            again.kill()
            again.wait(d.PATIENCE)
            if under_wine:
                wine.stop()
            d.wait_for(lambda: not desk.windows(d.TITLE), what="the window to go")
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
