#!/usr/bin/python3
"""icon_image.py PNG OUT: writes the PNG as an icon image the way an icon resource holds small
sizes: a 32-bit bitmap (BITMAPINFOHEADER, height doubled for the mask), rows bottom-up, then an
all-clear AND mask, since the alpha channel already says what is transparent."""
import struct
import sys

from PIL import Image


def main(png, out):
    image = Image.open(png).convert("RGBA")
    width, height = image.size
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = []
    for y in reversed(range(height)):
        row = bytearray()
        for x in range(width):
            r, g, b, a = image.getpixel((x, y))
            row += bytes((b, g, r, a))
        rows.append(bytes(row))
    mask_row = bytes(((width + 31) // 32) * 4)
    with open(out, "wb") as f:
        f.write(header + b"".join(rows) + mask_row * height)


if __name__ == "__main__":
    main(*sys.argv[1:3])
