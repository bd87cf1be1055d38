"""startup.py BUILD_DIR [LABEL=PROGRAM ...]: start-up time, memory and idle CPU of the game, beside two floors and
the peer a Linux player would pick instead.

Runs everything on a private Xvfb with no window manager, so that top-level windows are the
root's children and xwatch sees them map and paint (X MapNotify and DAMAGE events, no polling).
Each figure is the median over RUNS runs; the floors are a bare Xlib window and a bare Qt
Widgets window of the same size, and the peer is the fifteen puzzle of Debian's sgt-puzzles
(GTK 3), all measured in the same runs, so the ratios hold on a noisy machine. Other builds of
the game given as LABEL=PROGRAM (an earlier commit's, say) join the same runs, so that a change
is measured before and after in one run.
"""
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
import desktop as d  # noqa: E402

RUNS = int(os.environ.get("RUNS", "9"))
PEER = "/usr/games/sgt-fifteen"


def watch(desk, xwatch, argv, windows):
    out = subprocess.run([xwatch, "-n", str(windows), *argv], env=desk.env, capture_output=True,
                         text=True, timeout=30)
    events = {}
    pid = None
    for line in out.stdout.splitlines():
        parts = line.split()
        if parts[0] == "pid":
            pid = int(parts[1])
        else:
            events[f"{parts[0]} {parts[1]}"] = float(parts[2])
    if out.returncode != 0:
        raise RuntimeError(f"{argv[0]}: {out.stdout} {out.stderr}")
    return pid, events


def status(pid):
    fields = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            fields[key] = value.strip()
    kb = lambda k: int(fields[k].split()[0])  # noqa: E731
    return {"rss": kb("VmRSS"), "hwm": kb("VmHWM"), "anon": kb("RssAnon")}


def cpu_seconds(pid):
    """CPU time of all the process's threads, in nanosecond resolution (schedstat), where the
    clock-tick counts of /proc/PID/stat would round 10 s of light idling down to nothing."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/schedstat") as f:
            total += int(f.read().split()[0])
    return total / 1e9


def idle_cpu(pid, seconds=10.0):
    before, start = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return 100.0 * (cpu_seconds(pid) - before) / (time.monotonic() - start)


def stop(pid):
    try:
        os.kill(pid, 15)
    except ProcessLookupError:
        pass
    for _ in range(100):
        try:
            os.waitpid(pid, os.WNOHANG)
        except ChildProcessError:
            pass
        if not os.path.exists(f"/proc/{pid}"):
            return
        time.sleep(0.02)


def median(values):
    return statistics.median(values)


def main(build, others):
    xwatch = os.path.join(build, "bench", "xwatch")
    game = os.path.join(build, "window", "puzzle")
    games = {"game": game, **dict(o.split("=", 1) for o in others)}
    floors = {"bare Xlib window": os.path.join(build, "bench", "floor_xlib"),
              "bare Qt window": os.path.join(build, "bench", "floor_qt"),
              "sgt-fifteen": PEER}
    photo = d.photo(os.path.join(os.path.dirname(__file__), "..", "resources", "photo.jpg"))
    results = {}
    with d.Desktop(window_manager=False) as desk:
        # Floors, peer and games take turns within each run, so a busy spell of the machine falls
        # on all alike.
        samples = {name: [] for name in [*floors, *games]}
        for _ in range(RUNS):
            for name, path in floors.items():
                pid, ev = watch(desk, xwatch, [path], 1)
                time.sleep(2)
                samples[name].append({"paint": ev["paint 1"], **status(pid)})
                stop(pid)
            for name, path in games.items():
                pid, ev = watch(desk, xwatch, [path], 2)
                time.sleep(2)
                samples[name].append({"map": ev["map 1"], "paint": ev["paint 1"],
                                      "greeting": ev["paint 2"], **status(pid)})
                stop(pid)
        for name, runs in samples.items():
            results[name] = {key: median(r[key] for r in runs) for key in runs[0]}
        for name in games:
            qt = list(zip(samples[name], samples["bare Qt window"]))
            results[name]["ratio"] = median(g["paint"] / q["paint"] for g, q in qt)
            peer = list(zip(samples[name], samples["sgt-fifteen"]))
            results[name]["peer paint"] = median(g["paint"] / p["paint"] for g, p in peer)
            results[name]["peer anon"] = median(g["anon"] / p["anon"] for g, p in peer)

        # Idle CPU: during play, then after a solve with the timer running.
        proc = desk.start([game])
        window = d.wait_for(lambda: (desk.windows(d.TITLE) or [None])[0], 15, what="the game")
        d.wait_for(lambda: desk.windows(d.BOX_TITLE), 10, what="the greeting")
        for _ in range(2):
            desk.key("Return")
            time.sleep(0.3)
        d.wait_for(lambda: not desk.windows(d.BOX_TITLE), 5, what="the greetings to close")
        results["game"]["idle cpu, play"] = idle_cpu(proc.pid)
        screen = d.Screen(desk, window, photo)
        board = screen.read_board()
        desk.click(*screen.cell_centre(d.gap_of(board)))
        keys = d.solve(board)
        for i in range(0, len(keys), 20):
            desk.key(*keys[i:i + 20])
        d.wait_for(lambda: desk.windows(d.BOX_TITLE), 10, what="the congratulation")
        desk.key("Return")
        time.sleep(6)  # the fireworks are over; the timer keeps ticking
        assert desk.windows(d.BOX_TITLE) == []
        results["game"]["idle cpu, solved"] = idle_cpu(proc.pid)
        proc.terminate()
        proc.wait(5)

    xlib = results["bare Xlib window"]
    mib = lambda kb: kb / 1024  # noqa: E731
    print(f"runs: {RUNS} (medians)")
    print(f"{'':28}{'first paint':>12}{'RSS at +2 s':>14}{'anonymous':>12}")
    for name in [*floors, *games]:
        r = results[name]
        print(f"{name:28}{r['paint']:>9.1f} ms{mib(r['rss']):>10.1f} MiB{mib(r['anon']):>8.1f} MiB")
    for name in games:
        r = results[name]
        print(f"{name}: window mapped {r['map']:.1f} ms, first greeting painted {r['greeting']:.1f} ms, "
              f"peak RSS {mib(r['hwm']):.1f} MiB")
        print(f"{name} first paint / bare Qt window: {r['ratio']:.2f} (median of the runs' ratios); "
              f"/ bare Xlib window: {r['paint'] / xlib['paint']:.2f}")
        print(f"{name} / sgt-fifteen: first paint {r['peer paint']:.2f}, anonymous memory "
              f"{r['peer anon']:.2f} (medians of the runs' ratios)")
    game_r = results["game"]
    print(f"idle CPU over 10 s: {game_r['idle cpu, play']:.3f} % during play, "
          f"{game_r['idle cpu, solved']:.3f} % after the solve with the timer running")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "build/release", sys.argv[2:])
