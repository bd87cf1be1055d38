#!/usr/bin/python3
"""make_subset.py: makes PuzzleGothic-Regular.otf, the program's own Japanese font.

It holds exactly the glyphs of the texts the program shows or says (the strings of window/texts.h) and
of printable ASCII, cut from Noto Sans CJK JP
Regular as Debian's fonts-noto-cjk ships it, and renamed so that it is not taken for the full
font. The program compiles it in and draws its texts with it wherever the desktop's own font
lacks a character, so a machine with no Japanese font shows the texts all the same.

    /usr/bin/python3 resources/fonts/make_subset.py

needs the Debian packages fonts-noto-cjk and fonttools. Run it again whenever a text of the
program changes: the test suite fails while a character is missing. The font is under the SIL
Open Font License 1.1, like the font it is cut from (OFL.txt beside it).

It also makes PuzzleGothic-Regular.woff2, the same font compressed for the web page, with the
glyphs of the page's own texts besides (resources/web/index.html.in: what it says while the
program loads, or if it cannot). That needs Debian's python3-brotli too.
"""
import pathlib
import re

from fontTools import subset
from fontTools.ttLib import TTCollection

HERE = pathlib.Path(__file__).resolve().parent
TOP = HERE.parent.parent
TEXTS = TOP / "window" / "texts.h"
SOURCE = pathlib.Path("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")
SOURCE_FACE = "Noto Sans CJK JP"
OUTPUT = HERE / "PuzzleGothic-Regular.otf"
WEB_OUTPUT = HERE / "PuzzleGothic-Regular.woff2"
PAGE = TOP / "resources" / "web" / "index.html.in"
FAMILY = "Puzzle Gothic"
POSTSCRIPT_NAME = "PuzzleGothic-Regular"


def program_texts():
    """Every character of the program's texts, and printable ASCII, in code point order."""
    chars = set()
    for literal in re.findall(r'"((?:[^"\\\n]|\\.)*)"', TEXTS.read_text(encoding="utf-8")):
        chars.update(literal)
    chars.update(chr(c) for c in range(0x20, 0x7F))
    return "".join(sorted(chars))


def page_texts():
    """The characters of the page's own texts: its elements' text, its description."""
    html = PAGE.read_text(encoding="utf-8")
    html = re.sub(r"<!--.*?-->", "", html, flags=re.S)
    shown = re.sub(r"<[^>]*>", "", html) + "".join(re.findall(r'content="([^"]*)"', html))
    return "".join(sorted(set(c for c in shown if ord(c) > 0x7F)))


def make(text, output, flavor=None):
    collection = TTCollection(str(SOURCE))
    font = next(f for f in collection.fonts if f["name"].getDebugName(1) == SOURCE_FACE)
    options = subset.Options()
    options.name_IDs = [0, 13, 14]  # copyright and licence; the names are set below
    options.name_languages = [0x409]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)

    names = font["name"]
    version = names.getDebugName(5) or ""
    for name_id, value in {
        1: FAMILY,
        2: "Regular",
        3: f"{POSTSCRIPT_NAME};subset of {SOURCE_FACE} {version.split(';')[0]}",
        4: FAMILY,
        5: version.split(";")[0],
        6: POSTSCRIPT_NAME,
        10: f"The characters of the picture puzzle's texts, cut from {SOURCE_FACE} Regular.",
    }.items():
        names.setName(value, name_id, 3, 1, 0x409)
    font["CFF "].cff.fontNames = [POSTSCRIPT_NAME]
    top = font["CFF "].cff.topDictIndex[0]
    for key, value in (("FullName", FAMILY), ("FamilyName", FAMILY)):
        if hasattr(top, key):
            setattr(top, key, value)
    font.flavor = flavor
    font.recalcTimestamp = False  # the source's date: the same font comes out every time
    font.save(str(output))
    print(f"{output.relative_to(TOP)}: {len(text)} characters, {output.stat().st_size} bytes")


def main():
    program = program_texts()
    make(program, OUTPUT)
    make("".join(sorted(set(program + page_texts()))), WEB_OUTPUT, flavor="woff2")


if __name__ == "__main__":
    main()
