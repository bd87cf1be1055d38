"""wine.py: runs the Windows build of the game under Wine on a Desktop.

Everything lives in a folder of the test's own: a fresh Wine prefix, and a Japanese UTF-8
locale built with localedef when the system has none (Wine renders Japanese text only under a
Japanese locale that really exists).
"""
import os
import subprocess

WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver64"


class Wine:
    def __init__(self, desktop, folder):
        self.desktop = desktop
        locales = os.path.join(folder, "locale")
        self.env = {
            "WINEPREFIX": os.path.join(folder, "prefix"),
            "WINEARCH": "win64",
            "WINEDEBUG": "-all",
            # No .NET or HTML engine: a fresh prefix would otherwise offer to download them.
            "WINEDLLOVERRIDES": "mscoree,mshtml=",
            "LANG": "ja_JP.UTF-8",
            "LC_ALL": "ja_JP.UTF-8",
        }
        if not self._locale_exists():
            os.mkdir(locales)
            subprocess.run(["localedef", "-i", "ja_JP", "-f", "UTF-8",
                            os.path.join(locales, "ja_JP.UTF-8")], check=True,
                           stdout=subprocess.DEVNULL)
            self.env["LOCPATH"] = locales

    def _locale_exists(self):
        out = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.lower()
        return "ja_jp.utf8" in out.split()

    def run(self, *args):
        """Runs a Wine tool to its end; if it fails, the error carries what it printed."""
        done = subprocess.run([WINE, *args], env=dict(self.desktop.env, **self.env),
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                              errors="replace", timeout=120)
        if done.returncode != 0:
            raise RuntimeError(f"wine {' '.join(args)} exited with {done.returncode}; it printed:\n"
                               + done.stdout[-3000:])

    def prepare(self, dpi=None):
        """Makes the prefix (some seconds), with Wine's X11 driver leaving the windows to
        themselves: without a window manager's frame and management, closing a window does not
        stall for two seconds. With dpi, the screen's scale is that many dots per inch (96 is
        100 %), as a Windows user sets it.

        Making a fresh prefix failed once in a fresh CI root, within two seconds, with nothing
        else of Wine running, and did not fail again in the same run: if it fails, what it
        printed is shown, Wine's server for the prefix is stopped, and the prefix is made again,
        once. A second failure fails the test."""
        try:
            self.run("wineboot", "--init")
        except RuntimeError as first:
            print(f"making the Wine prefix failed, trying once more: {first}", flush=True)
            self.stop()
            self.run("wineboot", "--init")
        for name in ("Decorated", "Managed"):
            self.run("reg", "add", r"HKCU\Software\Wine\X11 Driver", "/v", name, "/d", "N", "/f")
        if dpi:
            self.run("reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD",
                     "/d", str(dpi), "/f")
        self.wait()

    def start(self, exe, *arguments, **kwargs):
        return self.desktop.start([WINE, exe, *arguments], env=self.env, **kwargs)

    def wait(self):
        subprocess.run([WINESERVER, "-w"], env=dict(self.desktop.env, **self.env), timeout=60)

    def stop(self):
        subprocess.run([WINESERVER, "-k"], env=dict(self.desktop.env, **self.env),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
