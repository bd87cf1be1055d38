"""scenario.py: one game played through the screen, as a player plays it, the same on every build.

A driver per build does the sending and the reading: desktop.X11Driver for the Linux build and
the Windows build under Wine, tests/web/test_web.py's BrowserDriver for the page. A driver has

    screen              a desktop.Screen: the board, the reference picture, points of the window
    key(*names)         keys to the game, or to the message box in front while one is up
    key_behind_box(*names)  keys to the game window itself while a box is up (which must block them)
    click(x, y)         the main button at a point of the screen, in device pixels
    wait_box(text, previous=None)  the message box showing `text` once it is up: where the driver
                        cannot read a box's text, any box but `previous`
    boxes()             the boxes up now
    close_box(box, key="Return")   closes it with a key, and returns once it is gone
    handled()           returns once the game has handled what was sent and drawn it again
    check_in_place(what)  whatever else the build must keep through input (the page unscrolled)

Every wait is on what the screen shows; none is a fixed sleep.
"""
import desktop as d

GREETINGS = ["蒼嶺学舎の正面玄関の写真です", "左の写真をクリックして、右の写真と同じようにしてください"]
CONGRATULATION = "すごいですね！　完成しました"
CREDITS = "作成：創作計算部"


def scrambled_behind_box(board):
    """A board read with a box over part of it: the tiles seen are distinct, and not all home."""
    seen = [t for t in board if t not in ("?", None)]
    assert len(seen) >= 6 and len(set(seen)) == len(seen), board
    assert any(t not in ("?", None) and t != cell for cell, t in enumerate(board)), \
        f"the board behind the greeting is not scrambled: {board}"


def play(driver, rng, say):
    """The scenario, from the first greeting on screen to a burst of random input. Returns the
    board as it ends. `say` prints a line of progress."""
    screen = driver.screen
    first = driver.wait_box(GREETINGS[0])
    behind = screen.read_board(covered_ok=True)
    scrambled_behind_box(behind)

    # The greeting blocks the board: a click on a tile in line with the gap, and arrow keys, move
    # nothing. Where the gap stands behind the box, each cell it may be in gets such a click.
    clicked = d.cells_to_try_under_a_box(behind)
    for cell in clicked:
        driver.click(*screen.cell_centre(cell))
    driver.key_behind_box("Down", "Right", "Up", "Left")
    driver.handled()
    driver.check_in_place("input for the greeting")
    assert screen.read_board(covered_ok=True) == behind, "input went past the greeting"
    assert first in driver.boxes(), "the greeting closed by itself"
    driver.close_box(first)
    second = driver.wait_box(GREETINGS[1], previous=first)
    driver.close_box(second)
    board = screen.board_when(d.is_arrangement, what="the board after the greetings")
    screen.activate()
    driver.handled()
    assert not driver.boxes(), "a third box came after the greetings"
    assert all(b == "?" or a == b for a, b in zip(board, behind)), (board, behind)
    assert any(c in d.in_line_with(d.gap_of(board)) for c in clicked), \
        f"no click while the greeting was up was in line with the gap: {clicked}, {board}"
    say("two greetings, closed with Return, input meanwhile blocked")

    # Keys move as the rules say.
    for key in ["Down", "Right", "Up", "Left", "Left", "Down", "a", "Up"]:
        expected = d.after_key(board, key)
        driver.key(key)
        board = screen.board_when(lambda b: b == expected, what=f"the board after {key}")
        driver.check_in_place(key)
    say("arrow keys")

    # Tab walks from tile 0 over tiles 1 to 10 (tile 11 is hidden) to the Shuffle button, where
    # Space presses it, and then Return; Shift+Tab goes back to tile 10, whose keys move tiles.
    for keys in [["Tab"] * 11 + ["space"], ["Return"]]:
        before = board
        driver.key(*keys)
        board = screen.board_when(lambda b: b != before and d.is_arrangement(b),
                                  what=f"a shuffle from the keyboard ({keys[-1]})")
    driver.key("shift+Tab")
    key = "Left" if d.after_key(board, "Left") != board else "Right"
    expected = d.after_key(board, key)
    driver.key(key)
    board = screen.board_when(lambda b: b == expected, what="a move after Shift+Tab")
    say("tab order to the Shuffle button, Space, Return, Shift+Tab back")

    # Clicks on tiles in the gap's row and column, and now and then on one that cannot move.
    board = d.play_clicks(driver.click, screen, board, rng)
    say("clicks")

    before = board
    driver.click(*screen.to_screen(*d.SHUFFLE_CENTRE))
    board = screen.board_when(lambda b: b != before and d.is_arrangement(b), what="a shuffled board")
    say("shuffle")

    # Solve it with keys; the congratulation comes with tile 11 shown and the fireworks behind.
    keys = d.solve(board)
    say(f"solving in {len(keys)} moves")
    driver.click(*screen.cell_centre(d.gap_of(board)))  # the focus on the board, moving nothing
    for at in range(0, len(keys), 20):
        driver.key(*keys[at:at + 20])
    box = driver.wait_box(CONGRATULATION)
    d.wait_for(lambda: not screen.reference_is_photo(), what="fireworks behind the box")
    behind = screen.read_board(covered_ok=True)
    assert behind[11] == 11 and all(t in ("?", cell) for cell, t in enumerate(behind)), behind
    # The box blocks the board: keys given to the game window itself, and clicks on tiles in line
    # with the gap, change nothing once the game has handled them.
    driver.key_behind_box("Down", "Right")
    for cell in [c for c in d.in_line_with(11) if behind[c] != "?"][:2]:
        driver.click(*screen.cell_centre(cell))
    driver.handled()
    assert box in driver.boxes(), "the congratulation closed by itself"
    assert screen.read_board(covered_ok=True) == behind
    driver.close_box(box)
    screen.board_when(lambda b: b == list(range(12)), what="the solved board with tile 11")
    say("solved with keys, congratulated, tile 11 shown, input meanwhile blocked")
    d.wait_for(screen.reference_is_photo, what="the reference picture after the show")
    say("reference picture restored after the show")

    # Credits from the menu, closed with Escape; the board as it was.
    solved = screen.read_board()
    driver.click(*screen.menu_item())
    driver.close_box(driver.wait_box(CREDITS), key="Escape")
    screen.board_when(lambda b: b == solved, what="the board as it was after the credits")
    say("credits, closed with Escape")

    # A burst of random input, also while boxes are up: the game stays sound and the board an
    # arrangement of the tiles.
    names = ["Up", "Down", "Left", "Right", "a", "space", "Return", "Escape", "Tab", "shift+Tab"]
    for _ in range(300):
        if rng.random() < 0.6:
            driver.key(rng.choice(names))
        else:
            driver.click(*screen.to_screen(rng.randrange(0, 1135), rng.randrange(0, 512)))
    for _ in range(50):
        up = driver.boxes()
        if not up:
            break
        driver.close_box(up[0])
    assert not driver.boxes(), "boxes kept coming after the burst"
    driver.check_in_place("the burst")
    board = screen.board_when(d.is_whole, what="a valid board after the burst")
    say("random burst: board valid")
    return board
