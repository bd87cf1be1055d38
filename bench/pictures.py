"""pictures.py BUILD_DIR: what a picture of the player's own costs at start, on a private Xvfb
with no window manager (as startup.py): from the game started with a 24-megapixel JPEG on its
command line to its window's first frame (which shows the picture), and its peak memory, beside
the game with no picture and beside `djpeg -scale 1/8` of the same file (libjpeg's own tool
decoding at the size the game decodes it: the floor of this work); and peak memory with two
bombs, the test pictures' PNG whose header claims 30,000 x 30,000 pixels (refused by its header)
and a PNG of 36 megapixels of zeros (35 KB; under the limit, so decoded). Medians of RUNS runs
(default 9), the programs taking turns within each run.
"""
import os
import struct
import subprocess
import sys
import tempfile
import time
import zlib

from PIL import Image

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
import desktop as d  # noqa: E402
from startup import median, status, stop, watch  # noqa: E402

RUNS = int(os.environ.get("RUNS", "9"))
HERE = os.path.dirname(os.path.abspath(__file__))


def big_jpeg(path):
    """The photograph enlarged to 6000 x 4000 (24 megapixels, 3:2 as a camera's), with grain of
    its own (noise) so that it is about the size of a camera's file (8 MB), at quality 92."""
    photo = Image.open(os.path.join(HERE, "..", "resources", "photo.jpg")).convert("RGB")
    big = photo.resize((6000, 4000), Image.BICUBIC)
    noise = Image.effect_noise((6000, 4000), 24).convert("RGB")
    Image.blend(big, noise, 0.3).save(path, quality=92)


def zeros_png(path, width, height):
    """A PNG of width x height black pixels (RGB, 8 bits): a few KB that decode to many MB."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = zlib.compressobj(9)
    row = b"\0" * (1 + 3 * width)
    body = b"".join(raw.compress(row) for _ in range(height)) + raw.flush()
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", body) + chunk(b"IEND", b""))


def djpeg(path):
    """Wall time and peak RSS (KiB) of libjpeg's tool decoding the file at 1/8 of its size."""
    start = time.monotonic()
    pid = os.spawnvp(os.P_NOWAIT, "djpeg", ["djpeg", "-scale", "1/8", "-outfile", os.devnull, path])
    _, status_code, usage = os.wait4(pid, 0)
    assert status_code == 0, "djpeg failed"
    return (time.monotonic() - start) * 1e3, usage.ru_maxrss


def main(build):
    game = os.path.join(build, "window", "puzzle")
    xwatch = os.path.join(build, "bench", "xwatch")
    with tempfile.TemporaryDirectory(prefix="puzzle-bench-") as folder, \
            d.Desktop(window_manager=False) as desk:
        big = os.path.join(folder, "24mp.jpg")
        big_jpeg(big)
        zeros = os.path.join(folder, "zeros.png")
        zeros_png(zeros, 6000, 6000)
        sizes = os.path.getsize(big) / 1e6, os.path.getsize(zeros) / 1e3
        header_bomb = os.path.join(HERE, "..", "tests", "pictures", "bomb.png")
        starts = {"no picture": [], "24 MP JPEG": [big],
                  "PNG claiming 30000 x 30000": [header_bomb], "PNG, 36 MP of zeros": [zeros]}
        samples = {name: [] for name in [*starts, "djpeg -scale 1/8"]}
        for _ in range(RUNS):
            for name, arguments in starts.items():
                # The window, then the box over it: a greeting, or the message for a bad file.
                pid, events = watch(desk, xwatch, [game, *arguments], 2)
                time.sleep(1)
                samples[name].append({"paint": events["paint 1"], "hwm": status(pid)["hwm"]})
                stop(pid)
            ms, kib = djpeg(big)
            samples["djpeg -scale 1/8"].append({"paint": ms, "hwm": kib})

    print(f"runs: {RUNS} (medians); the JPEG: 6000 x 4000, {sizes[0]:.1f} MB; the PNG of zeros: "
          f"6000 x 6000, {sizes[1]:.0f} KB")
    print(f"{'':30}{'first frame':>12}{'peak RSS':>14}")
    for name, runs in samples.items():
        paint, hwm = median(r["paint"] for r in runs), median(r["hwm"] for r in runs)
        what = "decoded" if name.startswith("djpeg") else "first frame"
        print(f"{name:30}{paint:>9.1f} ms{hwm / 1024:>10.1f} MiB  ({what})")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "build/release")
