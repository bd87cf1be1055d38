"""test_wayland.py PROGRAM PHOTO APP_ID: the game as a native Wayland client.

Starts weston's headless back end (pixman renderer, its debug protocol for screenshots) on a
socket and runtime folder of its own, starts the game on it with QT_QPA_PLATFORM=wayland and
WAYLAND_DEBUG=1, and checks from the protocol log the toplevel's title and app id, and from a
screenshot (weston-screenshooter) that the board and the reference picture are drawn. No X
server is involved.
"""
import glob
import os
import re
import subprocess
import sys
import tempfile
import time

import desktop as d


class Weston:
    """weston on a headless output, for the length of a with-block."""

    def __init__(self, folder):
        self.folder = folder
        self.runtime = os.path.join(folder, "runtime")
        os.mkdir(self.runtime, 0o700)
        self.socket = f"puzzle-test-{os.getpid()}"
        self.env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        self.env.update(XDG_RUNTIME_DIR=self.runtime, HOME=folder)

    def __enter__(self):
        self.log = open(os.path.join(self.folder, "weston.log"), "w")
        self.process = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--use-pixman", f"--socket={self.socket}",
             "--width=1400", "--height=800", "--idle-time=0", "--debug"],
            env=self.env, stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True)
        d.wait_for(lambda: os.path.exists(os.path.join(self.runtime, self.socket)),
                   what="weston's socket")
        self.env["WAYLAND_DISPLAY"] = self.socket
        return self

    def __exit__(self, *exc):
        self.process.terminate()
        d.end(self.process, 10)
        self.log.close()
        return False

    def screenshot(self):
        """The whole output, as weston-screenshooter saves it."""
        for old in glob.glob(os.path.join(self.folder, "wayland-screenshot-*.png")):
            os.remove(old)
        subprocess.run(["weston-screenshooter"], env=self.env, cwd=self.folder, check=True,
                       capture_output=True, timeout=20)
        shot, = glob.glob(os.path.join(self.folder, "wayland-screenshot-*.png"))
        return d.Image.open(shot).convert("RGB")


def main(program, photo_path, app_id):
    photo = d.photo(photo_path)
    with tempfile.TemporaryDirectory(prefix="puzzle-wayland-") as folder, Weston(folder) as weston:
        protocol = os.path.join(folder, "protocol.log")
        with open(protocol, "w") as log:
            game = subprocess.Popen([program], env=dict(weston.env, QT_QPA_PLATFORM="wayland",
                                                         WAYLAND_DEBUG="1"),
                                    stdout=subprocess.DEVNULL, stderr=log, start_new_session=True)
        try:
            def requests():
                with open(protocol, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                titles = re.findall(r'-> xdg_toplevel@\d+\.set_title\("([^"]*)"\)', text)
                app_ids = re.findall(r'-> xdg_toplevel@\d+\.set_app_id\("([^"]*)"\)', text)
                return (titles, app_ids) if titles and app_ids else None

            titles, app_ids = d.wait_for(requests, what="the toplevel's title and app id")
            assert "xdg_wm_base" in open(protocol, encoding="utf-8", errors="replace").read(), \
                "not a Wayland client of the xdg shell"
            assert titles[0] == d.TITLE, f"title {titles[0]!r}"
            assert app_ids[0] == app_id, f"app id {app_ids[0]!r}, not the desktop entry's {app_id!r}"
            print(f"Wayland toplevel: title {titles[0]}, app id {app_ids[0]}: ok", flush=True)

            # The board, found on the output by the reference picture beside it.
            seen = {}

            def board_drawn():
                shot = weston.screenshot()
                seen.update(shot=shot, what="no reference picture on the output")
                corner = d.find_photo(shot, photo)
                if not corner:
                    return None
                origin = (corner[0] - d.REFERENCE_LEFT - 1, corner[1] - d.REFERENCE_TOP - 1)

                class Shot:  # the desktop the screen reads: this one screenshot
                    @staticmethod
                    def screenshot():
                        return shot

                screen = d.Screen.at(Shot, origin, photo)
                board = screen.read_board(covered_ok=True)
                tiles = [t for t in board if t not in ("?", None)]
                seen["what"] = f"reference at {corner}, board read as {board}"
                if len(tiles) < 6 or not screen.reference_is_photo():
                    return None
                return board

            try:
                board = d.wait_for(board_drawn, interval=0.5, what="the board on the output")
            except TimeoutError:
                # What the output last showed, kept for whoever looks into it.
                kept = os.path.join(tempfile.gettempdir(), "puzzle-wayland-last-output.png")
                if "shot" in seen:
                    seen["shot"].save(kept)
                print(f"last seen: {seen.get('what')}; the output saved as {kept}", flush=True)
                raise
            tiles = [t for t in board if t not in ("?", None)]
            assert len(set(tiles)) == len(tiles), board
            assert any(t != cell for cell, t in enumerate(board) if t not in ("?", None)), \
                f"the board is not scrambled: {board}"
            print(f"board drawn and scrambled, reference picture whole: ok ({board})", flush=True)
            assert game.poll() is None, "the game ended"
        finally:
            game.terminate()
            d.end(game, 10)


if __name__ == "__main__":
    main(*sys.argv[1:4])
    print("1 passed, 0 failed")
