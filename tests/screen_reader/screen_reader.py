"""screen_reader.py: Debian's screen reader, Orca, running as a blind player runs it, on a desktop session
of the test's own, and what it speaks.

Orca runs at its default settings (a preferences folder of its own, with nothing set in it), under
Debian's /usr/bin/python3, and speaks through speech-dispatcher to espeak-ng, whose sound goes to
ALSA's null device: a machine with no sound card speaks as well as any. What it speaks is read
from its debug log, where each utterance is a line "SPEECH OUTPUT: '…'" with the time it was
spoken; run_orca.py writes the log a line at a time. The session has a D-Bus session bus and an
accessibility bus of its own, on the test's own X display. Only one Orca runs on a machine at a
time: the tests that run it hold a lock (ctest's RESOURCE_LOCK orca).
"""
import datetime
import os
import re
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
import desktop as d  # noqa: E402
from session_bus import SessionBus  # noqa: E402

SPEECH = re.compile(r"^(\d\d):(\d\d):(\d\d)\.(\d+) - SPEECH OUTPUT: '(.*?)'(?:\{.*|\s+voice=.*|\s*)$")

# speech-dispatcher: espeak-ng its one voice, sound to ALSA (whose default device is null).
SPEECHD_CONF = """AudioOutputMethod "alsa"
AudioALSADevice "default"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
"""


class Utterance:
    def __init__(self, at, text):
        self.at = at  # seconds since the epoch
        self.text = text

    def __repr__(self):
        return f"{time.strftime('%H:%M:%S', time.localtime(self.at))} {self.text!r}"


class Orca:
    """Orca and what it needs, for the length of a with-block, on `desktop` (a desktop.Desktop).
    `env` is the environment to start programs in: the session's buses, accessibility on."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.folder = os.path.join(desktop.workdir.name, "orca")
        self.processes = []

    def __enter__(self):
        home = self.folder
        os.makedirs(os.path.join(home, "config", "speech-dispatcher"))
        with open(os.path.join(home, ".asoundrc"), "w") as f:
            f.write("pcm.!default { type null }\n")
        with open(os.path.join(home, "config", "speech-dispatcher", "speechd.conf"), "w") as f:
            f.write(SPEECHD_CONF)
        base = dict(self.desktop.env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                    XDG_DATA_HOME=os.path.join(home, "data"), XDG_CACHE_HOME=os.path.join(home, "cache"))
        self.bus = SessionBus(home, base)
        self.env = self.bus.env
        self.processes.append(subprocess.Popen(
            ["speech-dispatcher", "--run-single", "--timeout", "0"], env=self.env,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True))
        self.log = os.path.join(home, "orca.log")
        self.output = open(os.path.join(home, "orca.out"), "w")
        self.processes.append(subprocess.Popen(
            ["/usr/bin/python3", os.path.join(HERE, "run_orca.py"), self.log,
             "--user-prefs", os.path.join(home, "orca-prefs")],
            env=self.env, stdout=self.output, stderr=subprocess.STDOUT, start_new_session=True))
        self.wait_said(lambda u: u.text == "Screen reader on.", 0, "Orca to start")
        return self

    def __exit__(self, *exc):
        # What Orca logged, kept for a look (its debug log tells why it said what it said).
        keep = os.environ.get("PUZZLE_ORCA_LOG")
        if keep and os.path.exists(self.log):
            shutil.copy(self.log, keep)
        d.stop_groups(reversed(self.processes))
        self.bus.stop()
        self.output.close()
        return False

    def spoken(self):
        """Everything Orca has spoken so far, in order."""
        if not os.path.exists(self.log):
            return []
        today = datetime.date.today()
        found = []
        with open(self.log, encoding="utf-8", errors="replace") as f:
            for line in f:
                m = SPEECH.match(line.rstrip("\n"))
                if m:
                    h, mi, s, frac, text = m.groups()
                    at = datetime.datetime(today.year, today.month, today.day, int(h), int(mi), int(s),
                                           int(frac.ljust(6, "0")[:6])).timestamp()
                    found.append(Utterance(at, text))
        return found

    def wait_said(self, condition, since, what):
        """The first utterance from index `since` on for which `condition` holds, and its index,
        once Orca has spoken it."""
        def found():
            said = self.spoken()
            return next(((i, u) for i, u in enumerate(said) if i >= since and condition(u)), None)
        try:
            return d.wait_for(found, interval=0.05, what=what)
        except TimeoutError as e:
            heard = self.spoken()[since:]
            raise TimeoutError(f"{e}; Orca said since: {heard[-30:]}") from None

    def key(self, name):
        """A key as a player presses it: through the X server to whatever has the keyboard, where
        Orca hears it on its way. Returns the time it was sent."""
        sent = time.time()
        self.desktop.xdotool("key", name)
        return sent
