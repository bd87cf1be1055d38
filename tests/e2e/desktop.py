"""desktop.py: a private X desktop for driving the built game as a player would.

A Desktop starts its own Xvfb (on a free display it picks itself) and, if asked, openbox, and
stops both on exit. Board is the game's board as read back from the screen.
"""
import math
import os
import re
import signal
import subprocess
import tempfile
import time

from PIL import Image, ImageChops, ImageGrab, ImageStat

ROWS, COLUMNS = 3, 4
BOARD_LEFT, BOARD_TOP, TILE_W, TILE_H = 10, 16, 132, 147
REFERENCE_LEFT, REFERENCE_TOP = 552, 16
SHUFFLE_CENTRE = (472 + 137 // 2, 464 + 34 // 2)
BACKGROUND = (300, 490)  # a point of the client area no control covers
TITLE = "パズル"
BOX_TITLE = "蒼嶺学舎"
GAP = 11


# How long a wait may last before the test gives up. A wait ends as soon as what it awaits
# shows, so a quiet machine never waits this long; the limit only allows for a machine that is
# busy with other work (a CI runner, the busy-machine runs of docs/tests.md), where a program
# takes many times as long to start and to draw. PUZZLE_TEST_PATIENCE sets it, in seconds.
PATIENCE = float(os.environ.get("PUZZLE_TEST_PATIENCE", "90"))


def wait_for(condition, timeout=None, interval=0.02, what="condition"):
    """Returns `condition()` as soon as it is true; raises TimeoutError after `timeout` seconds
    (PATIENCE unless given)."""
    timeout = PATIENCE if timeout is None else timeout
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


def end(process, grace):
    """Waits up to `grace` seconds for a process that was asked to end, then kills it."""
    try:
        process.wait(grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def stop_groups(processes, grace=5):
    """Stops each process started in a session of its own (start_new_session), with all it
    started, one after the other in the order given: TERM to its group, and KILL to the group
    after `grace` seconds if it is still there."""
    def send(p, sig):
        try:
            os.killpg(p.pid, sig)
        except ProcessLookupError:  # the group is gone already
            pass

    for p in processes:
        if p.poll() is None:
            send(p, signal.SIGTERM)
        try:
            p.wait(grace)
        except subprocess.TimeoutExpired:
            send(p, signal.SIGKILL)
            p.wait()


# A box under Wine that has not closed this long after its key gets the key again (close_box).
RETRY_AFTER = 10


class Desktop:
    """Xvfb plus an optional window manager, for the length of a with-block."""

    def __init__(self, window_manager=True, size="1400x800", focus_for_keys=False):
        self.window_manager = window_manager
        self.focus_for_keys = focus_for_keys
        self.size = size
        self.processes = []
        self.env = None

    def __enter__(self):
        self.workdir = tempfile.TemporaryDirectory(prefix="puzzle-e2e-")
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{self.size}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        self.processes.append(xvfb)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            self.__exit__(None, None, None)
            raise RuntimeError("Xvfb did not start")
        self.display = f":{number}"
        runtime = os.path.join(self.workdir.name, "runtime")
        os.mkdir(runtime, 0o700)
        self.env = dict(os.environ, DISPLAY=self.display, XDG_RUNTIME_DIR=runtime,
                        QT_QPA_PLATFORM="xcb", HOME=self.workdir.name)
        self.env.pop("WAYLAND_DISPLAY", None)
        if self.window_manager:
            self.processes.append(subprocess.Popen(
                ["openbox", "--sm-disable"], env=self.env, stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL, start_new_session=True))
            wait_for(self._wm_running, what="openbox")
        return self

    def _wm_running(self):
        out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                             capture_output=True, text=True)
        return "window id" in out.stdout

    def __exit__(self, *exc):
        stop_groups(reversed(self.processes))
        self.workdir.cleanup()
        return False

    def start(self, argv, env=None, **kwargs):
        p = subprocess.Popen(argv, env=dict(self.env, **(env or {})), start_new_session=True,
                             **kwargs)
        self.processes.append(p)
        return p

    def xdotool(self, *args, check=True):
        out = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True)
        if out.returncode != 0:
            if check:
                raise RuntimeError(f"xdotool {' '.join(args)}: {out.stderr.strip()}")
            return None
        return out.stdout.strip()

    def windows(self, name):
        out = self.xdotool("search", "--onlyvisible", "--name", f"^{name}$", check=False)
        return out.split() if out else []

    def geometry(self, window):
        """Screen position and size of a window's own area, inside any frame."""
        out = subprocess.run(["xwininfo", "-id", window], env=self.env, capture_output=True,
                             text=True, check=True).stdout
        fields = dict(line.strip().split(":", 1) for line in out.splitlines() if ":" in line)
        return tuple(int(fields[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y",
                                              "Width", "Height"))

    def icon_sizes(self, window):
        """The sizes of the icons the window offers the desktop (_NET_WM_ICON)."""
        out = subprocess.run(["xprop", "-id", window, "_NET_WM_ICON"], env=self.env,
                             capture_output=True, text=True).stdout
        return {(int(w), int(h)) for w, h in re.findall(r"Icon \((\d+) x (\d+)\)", out)}

    def screenshot(self):
        return ImageGrab.grab(xdisplay=self.display).convert("RGB")

    def key(self, *names, focus=None):
        """Presses keys. With focus, the X input focus goes to that window first: windows that
        no window manager looks after (Wine's, here) do not get it by themselves."""
        if focus and self.focus_for_keys:
            self.xdotool("windowfocus", "--sync", focus, check=False)
        self.xdotool("key", "--delay", "20", *names)

    def close_box(self, box, boxes, key="Return", timeout=None):
        """Closes the message box `box` with a key and waits until `boxes()` no longer lists it.
        Under Wine a box may not take keys although it has the X focus (seen with the machine
        busy: the box and the window behind it both drawn inactive, every key lost): there, if
        the box is still up a good while after the key (RETRY_AFTER) and takes the focus again,
        it gets a click on its caption and the key again, until it closes or the time is up.
        Elsewhere one press must do."""
        timeout = PATIENCE if timeout is None else timeout
        deadline = time.monotonic() + timeout
        retry = self.focus_for_keys
        self.key(key, focus=box)
        presses = 1
        while True:
            try:
                wait_for(lambda: box not in boxes(), RETRY_AFTER if retry else timeout, what="the box to close")
                break
            except TimeoutError:
                gone = box not in boxes() or self.xdotool("windowfocus", "--sync", box, check=False) is None
                if not retry or gone or time.monotonic() > deadline:
                    focus = self.xdotool("getwindowfocus", check=False)
                    raise TimeoutError(f"the box {box} did not close with {key} in {timeout} s "
                                       f"(pressed {presses} {'times' if presses > 1 else 'time'}, "
                                       f"X focus on {focus})") from None
            # Under Wine the box may hold the X focus and still not be Wine's active window
            # (its caption drawn inactive): a click on its caption makes it so, as a player's would.
            x, y, w, h = self.geometry(box)
            self.click(x + w // 3, y + max(6, h // 20))
            self.xdotool("key", key)
            presses += 1
        if presses > 1:
            print(f"  (the box took {key} at press {presses})", flush=True)

    def click(self, x, y):
        # No --sync: it waits 15 s when the pointer already stands there. The move and the click
        # go to the server in this order all the same.
        self.xdotool("mousemove", str(x), str(y), "click", "1")

    def give_focus(self, window):
        """Gives the X input focus to `window` itself, as a click on it would, even while
        another window (a message box) has it."""
        self.xdotool("windowfocus", "--sync", window, check=False)


def photo(path):
    return Image.open(path).convert("RGB")


def difference(a, b):
    return sum(ImageStat.Stat(ImageChops.difference(a, b)).mean) / 3


def find_photo(shot, photo_image):
    """Where the reference picture shows the photograph's top-left corner on the screenshot, if
    anywhere: a row of the photograph's first pixels found exactly, then two patches checked with
    some tolerance, one in the part of the photograph that only tile 11 shows on the board (tile 0
    at home begins the same way, and any other tile at home matches its own part), hidden until
    the puzzle is solved."""
    width = shot.size[0]
    data = shot.tobytes()
    row = photo_image.crop((0, 0, 12, 1)).tobytes()
    patches = [((px, py), photo_image.crop((px, py, px + 40, py + 40))) for px, py in ((0, 0), (460, 320))]
    at = data.find(row)
    while at >= 0:
        if at % 3 == 0:
            x, y = (at // 3) % width, (at // 3) // width
            if all(difference(shot.crop((x + px, y + py, x + px + 40, y + py + 40)), patch) < 4
                   for (px, py), patch in patches):
                return x, y
        at = data.find(row, at + 1)
    return None


FRAME_GREY = (0x60, 0x60, 0x60)


def find_frame(shot, width, height):
    """The top-left corner of a frame of exactly `width` x `height` device pixels drawn in the
    picture areas' grey, if the screenshot shows one."""
    pixels = shot.load()
    run = bytes(FRAME_GREY) * min(width, 40)
    data = shot.tobytes()
    at = data.find(run)
    while at >= 0:
        if at % 3 == 0:
            x, y = (at // 3) % shot.size[0], (at // 3) // shot.size[0]
            if (x + width <= shot.size[0] and y + height <= shot.size[1]
                    and all(pixels[x + i, y] == FRAME_GREY for i in range(width))
                    and all(pixels[x, y + j] == FRAME_GREY for j in range(height))
                    and pixels[x + width, y] != FRAME_GREY
                    and all(pixels[x + width - 1, y + j] == FRAME_GREY for j in range(height))):
                return x, y
        at = data.find(run, at + 3 - at % 3 if at % 3 else at + 3)
    return None


class Screen:
    """The game window as seen on the screen: where its client area is, and what it shows. At a
    scale other than 1 (a high-density screen) every design position and size is mapped edge by
    edge, and the tiles and the reference picture are compared with the photograph resized, with
    room for the resampling filter's own ways."""

    @classmethod
    def at(cls, desktop, origin, photo_image, scale=1):
        """The client area at a known place on the screen, of a window no X tool can see."""
        screen = cls.__new__(cls)
        screen.desktop, screen.window, screen.origin = desktop, None, origin
        screen._set_scale(photo_image, scale)
        return screen

    def __init__(self, desktop, window, photo_image, scale=1):
        self.desktop = desktop
        self.window = window
        self._set_scale(photo_image, scale)
        x, y, w, h = desktop.geometry(window)
        # The client area starts below the menu bar and inside any frame the window draws itself
        # (a Windows program under Wine does): find it by the reference picture, which shows the
        # photograph's top-left corner just inside its frame.
        patch = self.photo.crop((0, 0, 40, 40))

        def find_client_origin():
            shot = desktop.screenshot()
            for dy in range(0, int(90 * scale)):
                for dx in range(0, 12):
                    left, top = x + dx + self.dev(REFERENCE_LEFT) + self.border, y + dy + self.dev(REFERENCE_TOP) + self.border
                    if difference(shot.crop((left, top, left + 40, top + 40)), patch) < 4 * self.slack:
                        return dx, dy
            return None

        def find_by_frame():
            # The reference picture's frame, drawn in exact grey by a program that composes its
            # own picture areas (the Windows build): found to the pixel at any scale.
            corner = find_frame(desktop.screenshot(), self.dev(REFERENCE_LEFT + 529) - self.dev(REFERENCE_LEFT),
                                self.dev(REFERENCE_TOP + 441) - self.dev(REFERENCE_TOP))
            return corner and (corner[0] - self.dev(REFERENCE_LEFT) - x, corner[1] - self.dev(REFERENCE_TOP) - y)

        frame, top = wait_for(lambda: find_by_frame() or find_client_origin(), what="the reference picture")
        self.origin = (x + frame, y + top)
        self.frame = (x, y, w, h, frame)
        # The client area's size, taking the frame as equally wide on the sides and the bottom.
        self.client_width, self.client_height = w - 2 * frame, h - top - frame

    def _set_scale(self, photo_image, scale):
        self.scale = scale
        self.border = max(1, self.dev(1))  # the frame of a picture area, in device pixels
        self.slack = 1 if scale == 1 else 2.5
        self.photo = photo_image if scale == 1 else photo_image.resize(
            (self.dev(photo_image.width), self.dev(photo_image.height)), Image.LANCZOS)
        # The part of a cell every tile shows whole, whatever its rounding: inside the frame.
        self.inner = (self.dev(TILE_W) - 1 - 2 * self.border, self.dev(TILE_H) - 1 - 2 * self.border) \
            if scale != 1 else (TILE_W - 2, TILE_H - 2)
        self.tiles = [self.photo.crop((self.dev(TILE_W * (k % 4)), self.dev(TILE_H * (k // 4)),
                                       self.dev(TILE_W * (k % 4)) + self.inner[0],
                                       self.dev(TILE_H * (k // 4)) + self.inner[1]))
                      for k in range(12)]

    def dev(self, v):
        """A design length or position in device pixels, rounded half up as the program does."""
        return int(math.floor(v * self.scale + 0.5))

    def menu_item(self):
        """A point on the menu bar's first item, just above the client area."""
        return self.origin[0] + self.dev(25), self.origin[1] - self.dev(8)

    def close_button(self):
        """The close button at the right end of a caption the window draws itself."""
        x, y, w, _, frame = self.frame
        return x + w - frame - self.dev(10), y + frame + self.dev(8)

    def to_screen(self, x, y):
        """A point of the client area, in design pixels, on the screen."""
        return self.origin[0] + self.dev(x), self.origin[1] + self.dev(y)

    def cell_centre(self, cell):
        return self.to_screen(BOARD_LEFT + TILE_W * (cell % 4) + TILE_W // 2,
                              BOARD_TOP + TILE_H * (cell // 4) + TILE_H // 2)

    def read_board(self, shot=None, covered_ok=False):
        """The tile in each cell, 0 to 11, or None for an empty cell (the hidden tile's). With
        covered_ok, a cell hidden behind another window reads as "?" instead of failing."""
        shot = shot or self.desktop.screenshot()
        board = []
        for cell in range(12):
            left, top = self.to_screen(BOARD_LEFT + TILE_W * (cell % 4), BOARD_TOP + TILE_H * (cell // 4))
            left, top = left + self.border, top + self.border
            crop = shot.crop((left, top, left + self.inner[0], top + self.inner[1]))
            scores = sorted((difference(crop, t), k) for k, t in enumerate(self.tiles))
            best, tile = scores[0]
            if best < 6 * self.slack and scores[1][0] > best + 6:
                board.append(tile)
            elif max(hi - lo for lo, hi in crop.getextrema()) < 4:
                board.append(None)  # plain background
            elif covered_ok:
                board.append("?")
            else:
                raise AssertionError(f"cell {cell} shows no tile (best {tile} at {best:.1f})")
        return board

    def board_when(self, condition, timeout=None, what="the board"):
        """Reads the board until `condition(board)` holds and returns it. The game may be drawing
        while the screen is taken: a cell caught half drawn reads as no tile, and so counts as
        not yet, like a board that does not hold, until the timeout."""
        last = ["nothing"]

        def holds():
            try:
                board = self.read_board()
            except AssertionError as torn:
                last[0] = str(torn)
                return None
            last[0] = board
            return condition(board) and board
        try:
            return wait_for(holds, timeout, what=what)
        except TimeoutError as e:
            raise TimeoutError(f"{e}; read last: {last[0]}") from None

    def activate(self):
        """Makes the window the active one as a player's click on it would: a click on the client
        area's background, which moves nothing and leaves the focus where it was, then the window
        drawn again. Only where the desktop leaves windows to themselves (Wine with no window
        manager), whose activation after a box comes back when the X server's focus event does,
        and on a busy machine may not come before the test's next key."""
        if not getattr(self.desktop, "focus_for_keys", False):
            return
        self.desktop.click(*self.to_screen(*BACKGROUND))
        self.repainted()

    def repainted(self):
        """Covers the board for a moment with a magenta window of the X server's own (xrefresh):
        the game must draw the board again, and until it does, magenta stays where it drew. Returns
        once no magenta is left, and so once the game has handled every key and click sent before
        and put what they did on the screen."""
        left, top = self.to_screen(BOARD_LEFT, BOARD_TOP)
        width, height = self.dev(BOARD_LEFT + COLUMNS * TILE_W) - self.dev(BOARD_LEFT), \
            self.dev(BOARD_TOP + ROWS * TILE_H) - self.dev(BOARD_TOP)
        subprocess.run(["xrefresh", "-solid", "magenta", "-geometry", f"{width}x{height}+{left}+{top}"],
                       env=self.desktop.env, check=True)

        def no_magenta():
            crop = self.desktop.screenshot().crop((left, top, left + width, top + height))
            return not any(colour == (255, 0, 255) for _, colour in crop.getcolors(width * height))

        wait_for(no_magenta, what="the board to be drawn again")

    def reference_is_photo(self, shot=None):
        shot = shot or self.desktop.screenshot()
        left, top = self.to_screen(REFERENCE_LEFT, REFERENCE_TOP)
        left, top = left + self.border, top + self.border
        width = self.dev(REFERENCE_LEFT + 529) - self.dev(REFERENCE_LEFT) - 2 * self.border
        height = self.dev(REFERENCE_TOP + 441) - self.dev(REFERENCE_TOP) - 2 * self.border
        return difference(shot.crop((left, top, left + width, top + height)),
                          self.photo.crop((0, 0, width, height))) < (1.5 if self.scale == 1 else 8)


# ---- the rules, for predicting what keys and clicks do

KEY_STEP = {"Down": -4, "Up": 4, "Right": -1, "Left": 1}  # where the moving tile comes from


def is_arrangement(board):
    """Every tile but the hidden one once, and one empty cell. Tiles repaint one by one, so a
    screenshot taken while they do may show less."""
    return board.count(None) == 1 and sorted(t for t in board if t is not None) == list(range(11))


def is_whole(board):
    """An arrangement, or every tile shown once (the solved board with the hidden tile shown)."""
    tiles = [t for t in board if t is not None]
    return len(set(tiles)) == len(tiles) and len(tiles) >= 11


def gap_of(board):
    return board.index(GAP) if GAP in board else board.index(None)


def after_key(board, key):
    board = list(board)
    g = gap_of(board)
    r, c = divmod(g, 4)
    allowed = {"Down": r > 0, "Up": r < 2, "Right": c > 0, "Left": c < 3}.get(key, False)
    if allowed:
        s = g + KEY_STEP[key]
        board[g], board[s] = board[s], board[g]
    return board


def in_line_with(gap):
    """The cells in the gap's row and column, nearest first."""
    cells = [c for c in range(12) if c != gap and (c // 4 == gap // 4 or c % 4 == gap % 4)]
    return sorted(cells, key=lambda c: abs(c // 4 - gap // 4) + abs(c % 4 - gap % 4))


def cells_to_try_under_a_box(behind):
    """For a board read with a box over part of it: a cell in line with the gap for each cell the
    gap may be in (the gap itself, or each covered cell while the gap is out of sight), nearest
    first, none twice. A click on one of them would move tiles if the box let it through."""
    cells = []
    for gap in ([behind.index(None)] if None in behind else
                [c for c, t in enumerate(behind) if t == "?"]):
        in_line = [c for c in in_line_with(gap) if behind[c] not in ("?", None)]
        if in_line and in_line[0] not in cells:
            cells.append(in_line[0])
    return cells


def play_clicks(click, screen, board, rng, count=8):
    """Clicks on tiles in the gap's row and column, and now and then on one that cannot move,
    each one's effect checked on the screen. `click` clicks at a point of the screen. Returns the
    board as it ends."""
    for _ in range(count):
        g = gap_of(board)
        off_line = [c for c in range(12) if c // 4 != g // 4 and c % 4 != g % 4]
        cell = rng.choice(sorted(in_line_with(g)) + off_line[:1])
        expected = after_click(board, cell)
        click(*screen.cell_centre(cell))
        board = screen.board_when(lambda b: b == expected,
                                  what=f"the board after a click on cell {cell}")
    return board


def after_click(board, cell):
    board = list(board)
    g = gap_of(board)
    if g // 4 == cell // 4 or g % 4 == cell % 4:
        step = (1 if cell > g else -1) if g // 4 == cell // 4 else (4 if cell > g else -4)
        while g != cell:
            board[g], board[g + step] = board[g + step], board[g]
            g += step
    return board


def solve(board):
    """Keys that bring the board home: weighted A* on the Manhattan distance. Not the shortest
    solution, but found in well under a second."""
    import heapq
    start = tuple(GAP if t is None else t for t in board)
    goal = tuple(range(12))

    def h(state):
        return sum(abs(i // 4 - t // 4) + abs(i % 4 - t % 4) for i, t in enumerate(state) if t != GAP)

    frontier = [(2 * h(start), 0, start)]
    came = {start: None}
    while frontier:
        _, cost, state = heapq.heappop(frontier)
        if state == goal:
            keys = []
            while came[state]:
                state, key = came[state]
                keys.append(key)
            return keys[::-1]
        for key in KEY_STEP:
            nxt = tuple(after_key(state, key))
            if nxt != state and nxt not in came:
                came[nxt] = (state, key)
                heapq.heappush(frontier, (cost + 1 + 2 * h(nxt), cost + 1, nxt))
    raise AssertionError("no solution: the board is not an arrangement the moves can reach")


class X11Driver:
    """The game's window on a Desktop, for the shared scenario (scenario.py): keys and clicks with
    xdotool, the board read from screenshots, message boxes found by their title. A box's text is
    the toolkit's to draw and no X tool reads it, so boxes are told apart by their windows."""

    def __init__(self, desktop, window, photo_image, scale=1):
        self.desktop = desktop
        self.window = window
        self.screen = Screen(desktop, window, photo_image, scale=scale)

    def boxes(self):
        return self.desktop.windows(BOX_TITLE)

    def wait_box(self, text, previous=None):
        return wait_for(lambda: next((b for b in self.boxes() if b != previous), None),
                        what=f"the box \u201c{text}\u201d")

    def close_box(self, box, key="Return"):
        self.desktop.close_box(box, self.boxes, key=key)

    def key(self, *names):
        """To the box in front, if one is up, else to the game. Windows that no window manager
        looks after (Wine's) get the X focus first."""
        up = self.boxes()
        self.desktop.key(*names, focus=up[0] if up else self.window)

    def key_behind_box(self, *names):
        self.desktop.give_focus(self.window)
        self.desktop.key(*names)

    def click(self, x, y):
        self.desktop.click(x, y)

    def handled(self):
        self.screen.repainted()

    def check_in_place(self, what):
        pass
