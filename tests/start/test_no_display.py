"""test_no_display.py PROGRAM: started where no display can be opened, the program says so in one
line, naming ./play.sh, and ends with status 1: no abort, no core dump. It takes no command line:
the toolkit's own options given to it change nothing."""
import os
import subprocess
import sys
import tempfile


def free_display_number():
    for n in range(977, 999):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            return n
    raise RuntimeError("no free display number")


def run(program, env, args=(), timeout=10):
    """The program's exit status and what it wrote to stderr; a program still running after
    `timeout` seconds is stopped and reported with status None."""
    with subprocess.Popen([program, *args], env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, text=True) as p:
        try:
            _, err = p.communicate(timeout=timeout)
            return p.returncode, err
        except subprocess.TimeoutExpired:
            p.kill()
            _, err = p.communicate()
            return None, err


def main(program):
    home = tempfile.TemporaryDirectory(prefix="puzzle-no-display-")
    runtime = os.path.join(home.name, "runtime")
    os.mkdir(runtime, 0o700)
    base = {k: v for k, v in os.environ.items()
            if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY")}
    base.update(HOME=home.name, XDG_RUNTIME_DIR=runtime)
    failures = []

    cases = [
        ("no display at all", {}, ()),
        ("a display nobody serves", {"DISPLAY": f":{free_display_number()}"}, ()),
        ("a platform that does not exist", {"QT_QPA_PLATFORM": "bogus"}, ()),
        # Qt's own option would find a platform; the program passes it on to nobody.
        ("no display, Qt's -platform option given", {}, ("-platform", "offscreen")),
    ]
    for name, extra, args in cases:
        status, err = run(program, dict(base, **extra), args)
        lines = err.splitlines()
        problems = []
        if status != 1:
            problems.append("still running" if status is None else f"exit status {status}, not 1")
        if len(lines) != 1:
            problems.append(f"{len(lines)} lines on stderr, not one")
        if "./play.sh" not in err or "display" not in err:
            problems.append("the line names neither the display nor ./play.sh")
        print(f"{name}: {'ok' if not problems else '; '.join(problems)}")
        print("  " + err.strip().replace("\n", "\n  "))
        failures += [f"{name}: {p}" for p in problems]

    # Qt's options cannot break a start that would work either.
    game = subprocess.Popen([program, "-platform", "bogus", "-display", ":1"],
                            env=dict(base, QT_QPA_PLATFORM="offscreen"),
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    try:
        game.wait(2)
        failures.append(f"with Qt's options and a platform that works: ended with {game.returncode}: "
                        f"{game.stderr.read().strip()}")
        print("Qt's options ignored on a working platform: FAILED")
    except subprocess.TimeoutExpired:
        print("Qt's options ignored on a working platform: ok (still running after 2 s)")
        game.terminate()
        game.wait(5)

    for f in failures:
        print("FAIL:", f)
    print(f"{'0 failed' if not failures else f'{len(failures)} failed'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
