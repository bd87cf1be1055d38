"""run_in_wine.py PROGRAM.exe: runs a Windows console program under Wine, on an X server and in a
Wine prefix of its own, and exits with the program's status. Its output passes through."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
import desktop as d  # noqa: E402
from wine import Wine  # noqa: E402


def main(exe):
    # A screen large enough for the window at twice its size.
    with d.Desktop(window_manager=False, size="2560x1440") as desk:
        wine = Wine(desk, desk.workdir.name)
        try:
            wine.prepare()
            program = wine.start(exe)
            try:
                return program.wait(int(os.environ.get("WINE_TEST_TIMEOUT", "240")))
            except subprocess.TimeoutExpired:
                print(f"{exe} did not finish in time", flush=True)
                return 1
        finally:
            wine.stop()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
