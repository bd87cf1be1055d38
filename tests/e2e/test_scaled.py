"""test_scaled.py PROGRAM PHOTO (--qt-scale FACTOR | --wine-dpi DPI): the game on a screen of
another scale, used through screen, keyboard and mouse.

The Qt build runs with QT_SCALE_FACTOR; the Windows build runs under Wine in a fresh prefix whose
LogPixels is DPI (96 is 100 %, 144 is 150 %). Either way the window must be laid out at the scale:
the client area round(1135 s) x round(512 s), every tile showing its part of the photograph
resized by the scale (each cell read back against the resized photograph), the reference picture
the resized photograph, keys and clicks moving the right tiles.
"""
import argparse
import contextlib
import random

import desktop as d
from wine import Wine


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("photo")
    kind = parser.add_mutually_exclusive_group(required=True)
    kind.add_argument("--qt-scale", type=float)
    kind.add_argument("--wine-dpi", type=int)
    args = parser.parse_args()
    under_wine = args.wine_dpi is not None
    scale = args.wine_dpi / 96 if under_wine else args.qt_scale
    photo = d.photo(args.photo)
    rng = random.Random(96)

    with d.Desktop(window_manager=True, focus_for_keys=under_wine, size="2560x1440") as desk, \
            contextlib.ExitStack() as cleanup:
        if under_wine:
            wine = Wine(desk, desk.workdir.name)
            cleanup.callback(wine.stop)
            wine.prepare(dpi=args.wine_dpi)
            game = wine.start(args.program)
        else:
            game = desk.start([args.program], env={"QT_SCALE_FACTOR": str(scale)})

        def boxes():
            return desk.windows(d.BOX_TITLE)

        window = d.wait_for(lambda: (desk.windows(d.TITLE) or [None])[0], what="the game window")
        previous = None
        for _ in range(2):  # the greetings
            box = d.wait_for(lambda: next((b for b in boxes() if b != previous), None), what="a greeting")
            desk.close_box(box, boxes)
            previous = box

        screen = d.Screen(desk, window, photo, scale=scale)
        size = (screen.dev(1135), screen.dev(512))
        # The Windows build rounds as it lays out, exactly; Qt scales the window by its own
        # rounding, a pixel either way.
        slack = 0 if under_wine else 1
        assert abs(screen.client_width - size[0]) <= slack and abs(screen.client_height - size[1]) <= slack, \
            f"client area {screen.client_width} x {screen.client_height}, not {size[0]} x {size[1]}"
        print(f"scale {scale}: client area {size[0]} x {size[1]}: ok", flush=True)

        board = screen.board_when(d.is_arrangement, what="every tile, read at the scale")
        screen.repainted()
        assert not boxes(), "a box after the greetings"
        assert screen.reference_is_photo(), "the reference picture is not the photograph resized"
        print(f"every tile and the reference picture show the photograph resized: ok ({board})",
              flush=True)

        screen.activate()
        for key in ["Down", "Right", "Up", "Left", "Left", "Up"]:
            expected = d.after_key(board, key)
            desk.key(key, focus=window)
            board = screen.board_when(lambda b: b == expected, what=f"the board after {key}")
        print("arrow keys: ok", flush=True)

        for _ in range(6):
            g = d.gap_of(board)
            cell = rng.choice([c for c in range(12) if c != g and (c // 4 == g // 4 or c % 4 == g % 4)])
            expected = d.after_click(board, cell)
            # Near a corner of the cell, where a tile of another scale's layout would not be.
            x, y = screen.cell_centre(cell)
            desk.click(x + rng.choice([-1, 1]) * screen.dev(55), y + rng.choice([-1, 1]) * screen.dev(62))
            board = screen.board_when(lambda b: b == expected,
                                      what=f"the board after a click on cell {cell}")
        print("clicks: ok", flush=True)
        assert game.poll() is None, "the game ended"


if __name__ == "__main__":
    main()
    print("1 passed, 0 failed")
