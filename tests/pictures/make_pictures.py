#!/usr/bin/python3
"""make_pictures.py: makes the picture files of tests/pictures/, small files that the tests open
as pictures of the player's own, each for one case: the eight EXIF orientations, greyscale, CMYK
and progressive JPEG, a 16-bit PNG, a palette PNG with transparency, a single pixel, a very wide
panorama, a cut-off JPEG, a text file named .jpg, a GIF, and a PNG whose header claims 30,000 x
30,000 pixels. Run again only to change them (needs Debian's python3-pil):

    /usr/bin/python3 tests/pictures/make_pictures.py

Every picture but the panorama is 4:3 and shows, upright, four quadrants: red at the top left,
green at the top right, blue at the bottom left, yellow at the bottom right (QUADRANTS), so a
test can tell where each corner ended up. The stored pixels of an oriented file are the upright
picture turned back, so that a viewer obeying the orientation shows the quadrants so.
"""
import io
import os
import struct
import zlib

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
QUADRANTS = [(220, 30, 30), (30, 200, 30), (30, 30, 220), (230, 220, 30)]

# Image.transpose methods that undo each EXIF orientation's turn, and so make it.
MAKE = {1: None, 2: Image.Transpose.FLIP_LEFT_RIGHT, 3: Image.Transpose.ROTATE_180,
        4: Image.Transpose.FLIP_TOP_BOTTOM, 5: Image.Transpose.TRANSPOSE,
        6: Image.Transpose.ROTATE_90, 7: Image.Transpose.TRANSVERSE, 8: Image.Transpose.ROTATE_270}


def quadrants(width=160, height=120, mode="RGB"):
    image = Image.new("RGB", (width, height))
    for i, colour in enumerate(QUADRANTS):
        x, y = (i % 2) * width // 2, (i // 2) * height // 2
        image.paste(colour, (x, y, x + width // 2, y + height // 2))
    return image.convert(mode)


def save(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def jpeg(image, **options):
    out = io.BytesIO()
    image.save(out, "JPEG", quality=90, **options)
    return out.getvalue()


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(width, height, depth, colour_type, rows):
    """A PNG written by hand, for what PIL does not write: 16-bit colour, a lying header."""
    header = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) +
            png_chunk(b"IDAT", zlib.compress(rows, 9)) + png_chunk(b"IEND", b""))


def main():
    upright = quadrants()
    for orientation, turn in MAKE.items():
        stored = upright.transpose(turn) if turn is not None else upright
        exif = Image.Exif()
        exif[0x0112] = orientation
        save(f"orientation-{orientation}.jpg", jpeg(stored, exif=exif.tobytes()))
    save("greyscale.jpg", jpeg(quadrants(mode="L")))
    save("cmyk.jpg", jpeg(quadrants(mode="CMYK")))
    save("progressive.jpg", jpeg(upright, progressive=True))
    # 16 bits a channel: each quadrant's colour times 257, so that 8 bits give it back exactly.
    rows = b"".join(b"\0" + b"".join(struct.pack(">HHH", *(257 * c for c in upright.getpixel((x, y))))
                                     for x in range(upright.width)) for y in range(upright.height))
    save("sixteen-bit.png", png(upright.width, upright.height, 16, 2, rows))
    # A palette with one transparent entry: the top left quadrant transparent.
    palette = upright.convert("P", palette=Image.Palette.ADAPTIVE, colors=4)
    clear = palette.getpixel((0, 0))
    out = io.BytesIO()
    palette.save(out, "PNG", transparency=clear)
    save("palette-transparent.png", out.getvalue())
    save("one-pixel.jpg", jpeg(Image.new("RGB", (1, 1), QUADRANTS[1])))
    # 40:1, red, then green in the middle, then blue: its middle, cut to 4:3, is all green.
    panorama = Image.new("RGB", (4000, 100), QUADRANTS[0])
    panorama.paste(QUADRANTS[1], (1500, 0, 2500, 100))
    panorama.paste(QUADRANTS[2], (2500, 0, 4000, 100))
    save("panorama.jpg", jpeg(panorama))
    whole = jpeg(upright, progressive=False)
    save("cut-off.jpg", whole[:len(whole) // 2])
    save("text.jpg", "これは写真ではありません。\nThis is not a picture.\n".encode())
    out = io.BytesIO()
    upright.save(out, "GIF")
    save("animation.gif", out.getvalue())
    # The header claims 30,000 x 30,000 (900 megapixels); the data is a row's worth.
    save("bomb.png", png(30000, 30000, 8, 2, b"\0" + b"\0" * 90000))


if __name__ == "__main__":
    main()
