"""test_own_picture_web.py BUILD_DIR PHOTO: a picture of the player's own on the page, in Debian's
Chromium, read back from screenshots: chosen with the caption's button in the browser's file
dialog, the tiles and the reference show it and the board is shuffled anew (and said); a file
that is no picture, chosen with Ctrl+O, and one too large to take get their message and change
nothing; the dialog given up changes nothing; a JPEG dropped on the board takes its place; the
game is then solved in it to the congratulation. Then pictures shared to the page as to an
installed app: the page starts with a good one, and says a bad one; and the page installed, and a
picture opened with the app: its window starts with it.

The player's picture is the photograph mirrored, its colours inverted (no tile of it is plain
like the window's background), saved as a PNG of the photograph's size: the page must then
show exactly it, which the board is read against."""
import os
import sys
import tempfile

from PIL import Image, ImageOps

from test_web import Browser, BrowserDriver, window_on

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import desktop as d  # noqa: E402
import scenario  # noqa: E402

TITLE = "蒼嶺学舎"


def say(line):
    print(f"{line}: ok", flush=True)


def main(build_dir, photo_path):
    photo = d.photo(photo_path)
    mirrored = ImageOps.invert(photo.transpose(Image.Transpose.FLIP_LEFT_RIGHT))
    with tempfile.TemporaryDirectory(prefix="puzzle-own-") as folder:
        own = os.path.join(folder, "左右反転.png")
        mirrored.save(own)
        bad = os.path.join(folder, "notes.jpg")
        with open(bad, "w", encoding="utf-8") as f:
            f.write("これは写真ではありません。\n")
        huge = os.path.join(folder, "huge.jpg")
        with open(huge, "wb") as f:
            f.truncate(64 * 1024 * 1024 + 1)

        browser = Browser(build_dir)
        try:
            play(browser, photo, mirrored, own, bad, huge, photo_path)
        finally:
            browser.close()


def started_with(browser, driver, picture, address, how):
    """The page started with a picture given to it (`how`), at its own address (`address` is what
    follows the page's): only the second greeting, then the tiles and the reference in it."""
    assert address == "", f"the page stayed at {address!r} with a picture {how}"
    driver.close_box(driver.wait_box(scenario.GREETINGS[1]))
    screen, _ = window_on(browser, picture)
    driver.screen = screen
    screen.board_when(d.is_arrangement, what=f"the board in the picture {how}")
    assert screen.reference_is_photo(), f"the reference does not show the picture {how}"
    assert not driver.boxes(), f"a second greeting came with a picture {how}"


def play(browser, photo, mirrored, own, bad, huge, photo_path):
    browser.open(1)
    browser.greeting()
    screen, _ = window_on(browser, photo)
    driver = BrowserDriver(browser, screen)
    for text in scenario.GREETINGS:
        driver.close_box(driver.wait_box(text))
    board = screen.board_when(d.is_arrangement, what="the board after the greetings")

    def live():
        return browser.evaluate("document.querySelector('[role=status]').textContent")

    def fault_box(text):
        """The box that says a file gave no picture, closed: it names the file and why."""
        box = d.wait_for(lambda: (b := driver._box()) and b, what=f"the box \u201c{text}\u201d")
        assert (box["title"], box["text"], box["icon"]) == (TITLE, text, "exclamation"), box
        driver.close_box(box["shown"])

    # The caption's button opens the browser's file dialog, offering pictures one at a time.
    label = browser.evaluate("document.querySelector('.caption-button').textContent")
    assert label == "写真を開く", label
    x, y, w, h = browser.rect(".caption-button")
    offered = browser("choose", paths=[own], x=x + w / 2, y=y + h / 2)
    assert not offered["multiple"], offered
    assert {".jpg", ".png", "image/jpeg", "image/png"} <= set(offered["accept"].split(",")), offered
    screen, _ = window_on(browser, mirrored)
    driver.screen = screen
    board = screen.board_when(d.is_arrangement, what="the board in the player's picture")
    assert screen.reference_is_photo(), "the reference does not show the player's picture"
    assert not driver.boxes(), "a box came with a good picture"
    d.wait_for(lambda: live().startswith("写真を「左右反転.png」にしました。"),
               what="the new picture said")
    say("chosen with the caption's button: the tiles and the reference in the player's picture, said")

    # Ctrl+O and a file that is no picture; a file too large to take; the dialog given up.
    for path, text in [(bad, "「notes.jpg」を開けませんでした。写真のファイルではありません。"),
                       (huge, "「huge.jpg」を開けませんでした。写真が大きすぎます。"),
                       (None, None)]:
        browser("choose", paths=[path] if path else [], key="Control+KeyO")
        if text:
            fault_box(text)
        browser.settle()
        assert not driver.boxes(), "a box came after the dialog was given up"
        assert screen.read_board() == board, f"the board changed with {path}"
        assert screen.reference_is_photo(), f"the picture changed with {path}"
    key = d.solve(board)[0]
    driver.key(key)
    board = screen.board_when(lambda b, before=board: d.is_arrangement(b) and b != before,
                              what=f"the board after {key}")
    say("Ctrl+O: a file that is no picture and one too large said, the dialog given up, nothing "
        "changed, the game plays on")

    # A JPEG dropped on the board: the photograph back.
    x, y, w, h = browser.rect(".client")
    assert browser("drop", path=photo_path, type="image/jpeg", x=x + w / 4, y=y + h / 2), \
        "the page left the drop to the browser"
    screen, _ = window_on(browser, photo)
    driver.screen = screen
    board = screen.board_when(d.is_arrangement, what="the board in the dropped photograph")
    assert screen.reference_is_photo(), "the reference does not show the dropped photograph"
    say("a JPEG dropped on the board: the tiles and the reference in it")

    keys = d.solve(board)
    driver.key(*keys)
    driver.close_box(driver.wait_box(scenario.CONGRATULATION))
    screen.board_when(lambda b: b == list(range(12)), what="the whole picture, tile 11 shown")
    say(f"solved in {len(keys)} moves, congratulated")

    # Shared to the page as to an installed app, once its service worker keeps it: the page
    # starts with the picture (one greeting, the tiles and the reference in it), at its own address.
    browser.evaluate("navigator.serviceWorker.ready.then(() => true)")
    started_with(browser, driver, mirrored, browser("share", path=own, type="image/png"), "shared")
    say("shared to the page: started with the picture, the second greeting only")
    # A shared file that is no picture: its message, then both greetings and the photograph.
    browser("share", path=bad, type="image/jpeg")
    fault_box("「notes.jpg」を開けませんでした。写真のファイルではありません。")
    for text in scenario.GREETINGS:
        driver.close_box(driver.wait_box(text))
    screen, _ = window_on(browser, photo)
    screen.board_when(d.is_arrangement, what="the board in the photograph")
    assert screen.reference_is_photo(), "the photograph is not shown after a bad shared file"
    say("a shared file that is no picture: its message, both greetings, the photograph")

    # Installed as an app, and a picture opened with it: the app's window starts with it.
    browser.open(1, kept=True)
    browser.greeting()
    started_with(browser, driver, mirrored, browser("launchFile", path=own), "opened with the app")
    say("installed, a picture opened with the app: started with it, the second greeting only")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
    print("1 passed, 0 failed")
