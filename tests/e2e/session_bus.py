"""session_bus.py: a D-Bus session bus of the test's own, and the accessibility bus (AT-SPI) that
its launcher starts from it, as a desktop session has them for screen readers."""
import os
import subprocess

import desktop as d

BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={folder}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


class SessionBus:
    """A D-Bus session bus of the test's own, on a socket in a folder only this user can enter
    (the bus lets in this user alone besides), and the accessibility bus that AT-SPI's launcher
    starts from it. Both stop with the test. `env` is the environment to run clients in."""

    def __init__(self, folder, env):
        self.folder = os.path.join(folder, "bus")
        os.mkdir(self.folder, 0o700)
        config = os.path.join(self.folder, "session.conf")
        with open(config, "w") as f:
            f.write(BUS_CONFIG.format(folder=self.folder))
        self.bus = subprocess.Popen(["dbus-daemon", "--config-file", config, "--print-address", "--nofork"],
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                    start_new_session=True)
        self.env = dict(env, DBUS_SESSION_BUS_ADDRESS=self.bus.stdout.readline().strip())
        self.launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher"], env=self.env,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                         start_new_session=True)
        d.wait_for(self._launched, what="the accessibility bus")

    def _launched(self):
        out = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                              "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                              "string:org.a11y.Bus"], env=self.env, capture_output=True, text=True)
        return "boolean true" in out.stdout

    def stop(self):
        d.stop_groups([self.launcher, self.bus])  # with what each started
