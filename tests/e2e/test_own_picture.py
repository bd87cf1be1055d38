"""test_own_picture.py [--wine] PROGRAM PHOTO: a picture of the player's own, on a real X server,
through the screen and the keyboard: given on the command line, the game starts with it (only the
second greeting, the tiles and the reference showing it) and is played to completion; a file that
is no picture, chosen with Ctrl+O (Linux) or given at start, gets its message and the game goes on
as it was. PROGRAM is the Linux build, or with --wine the Windows build under Wine.

The player's picture is the photograph mirrored, its colours inverted (no tile of it is plain
like the window's background), saved as a PNG of the photograph's size: the game must then
show exactly it, which the board is read against."""
import contextlib
import os
import sys

from PIL import Image, ImageOps

import desktop as d
import scenario
from wine import Wine


def main(program, photo_path, under_wine=False):
    photo = d.photo(photo_path)
    mirrored = ImageOps.invert(photo.transpose(Image.Transpose.FLIP_LEFT_RIGHT))
    with d.Desktop(window_manager=True, focus_for_keys=under_wine) as desk, \
            contextlib.ExitStack() as cleanup:
        folder = desk.workdir.name
        own = os.path.join(folder, "mirrored.png")
        mirrored.save(own)
        bad = os.path.join(folder, "notes.jpg")
        with open(bad, "w", encoding="utf-8") as f:
            f.write("これは写真ではありません。\n")
        if under_wine:
            wine = Wine(desk, folder)
            cleanup.callback(wine.stop)
            wine.prepare()

        def start(path):
            # Wine sees this machine's files on its drive Z:.
            argument = "Z:" + path.replace("/", "\\") if under_wine else path
            game = wine.start(program, argument) if under_wine else desk.start([program, argument])
            cleanup.callback(game.kill)
            window = d.wait_for(lambda: (desk.windows(d.TITLE) or [None])[0], what="the game window")
            return game, window

        def boxes():
            return desk.windows(d.BOX_TITLE)

        def close_boxes(count):
            """Closes `count` boxes as they come, one after another, and sees no more come."""
            for n in range(count):
                box = d.wait_for(lambda: (boxes() or [None])[0], what=f"box {n + 1} of {count}")
                desk.close_box(box, boxes)
            return box

        # Given at start: one greeting only, and the window shows the player's picture.
        game, window = start(own)
        close_boxes(1)
        driver = d.X11Driver(desk, window, mirrored)
        screen = driver.screen
        board = screen.board_when(d.is_arrangement, what="the board in the player's picture")
        screen.activate()
        driver.handled()
        assert not boxes(), "a second greeting came with a picture of the player's own"
        assert screen.reference_is_photo(), "the reference does not show the player's picture"
        print("given at start: one greeting, the tiles and the reference in the player's picture: ok",
              flush=True)

        if not under_wine:
            # Ctrl+O, and a file that is no picture: its message; the board and picture stay.
            driver.key("ctrl+o")
            dialog = d.wait_for(lambda: (desk.windows("写真を開く") or [None])[0], what="the open dialog")
            desk.xdotool("windowfocus", "--sync", dialog, check=False)
            desk.xdotool("type", "--delay", "20", bad)
            desk.key("Return")
            d.wait_for(lambda: not desk.windows("写真を開く"), what="the dialog to close")
            close_boxes(1)
            screen.activate()
            driver.handled()
            assert screen.read_board() == board, "the board changed with a bad file"
            assert screen.reference_is_photo(), "the picture changed with a bad file"
            print("Ctrl+O, a file that is no picture: its message, and nothing changed: ok", flush=True)

        # Played to completion in the player's picture.
        keys = d.solve(board)
        driver.key(*keys)
        congratulation = driver.wait_box(scenario.CONGRATULATION)
        driver.close_box(congratulation)
        screen.board_when(lambda b: b == list(range(12)), what="the whole picture, tile 11 shown")
        print(f"solved in {len(keys)} moves, the player's picture whole, congratulated: ok", flush=True)
        game.kill()
        game.wait(d.PATIENCE)
        if under_wine:
            wine.stop()
        d.wait_for(lambda: not desk.windows(d.TITLE), what="the window to go")

        # A file that is no picture at start: its message, then both greetings, the photograph.
        game, window = start(bad)
        close_boxes(3)
        screen = d.Screen(desk, window, photo)
        assert screen.reference_is_photo(), "the photograph is not shown after a bad start file"
        print("a bad file at start: its message, both greetings, the photograph: ok", flush=True)


if __name__ == "__main__":
    args = sys.argv[1:]
    wine_build = args[0] == "--wine"
    if wine_build:
        args = args[1:]
    main(args[0], args[1], under_wine=wine_build)
    print("1 passed, 0 failed")
