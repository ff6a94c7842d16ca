"""Headless Chromium as a 480 x 800 touch phone, with its DevTools protocol on loopback."""

import json
import os
import shutil
import subprocess
import tempfile
import time
import urllib.request

from devtools import DevTools, DevToolsError
from ending import end_process


def find_chromium():
    """LUMO_CHROMIUM if set, else the first chromium on PATH."""
    chosen = os.environ.get("LUMO_CHROMIUM")
    if chosen:
        if not (os.path.isfile(chosen) and os.access(chosen, os.X_OK)):
            raise DevToolsError("LUMO_CHROMIUM=%s is not a program" % chosen)
        return chosen
    for name in ("chromium", "chromium-browser", "google-chrome"):
        found = shutil.which(name)
        if found:
            return found
    raise DevToolsError("no chromium on PATH (install Debian's chromium, or set LUMO_CHROMIUM)")


class Chromium:
    WIDTH, HEIGHT = 480, 800

    def __init__(self, log_path, program=None, extra_flags=()):
        self.program = program or find_chromium()
        self.profile = tempfile.mkdtemp(prefix="lumo-chromium-")
        flags = [
            "--headless=new", "--remote-debugging-address=127.0.0.1",
            "--remote-debugging-port=0", "--user-data-dir=" + self.profile,
            "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            "--touch-events=enabled", "--autoplay-policy=no-user-gesture-required",
            "--window-size=%d,%d" % (self.WIDTH, self.HEIGHT),
            # This machine's network is closed: without these Chromium keeps calling out.
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--disable-quic", "--no-first-run", "--no-default-browser-check",
            # A page that is not in front must still run its frame loop at full rate.
            "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
            "--disable-backgrounding-occluded-windows", "--disable-dev-shm-usage",
        ]
        # Chromium will not start as root with its sandbox; users keep it.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.append("--no-sandbox")
        self._log = open(log_path, "wb")
        self.process = subprocess.Popen([self.program] + flags + list(extra_flags) +
                                        ["about:blank"],
                                        stdout=self._log, stderr=subprocess.STDOUT)
        self.port = self._devtools_port()

    def _devtools_port(self, seconds=30):
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise DevToolsError("chromium ended at start with status %d (see %s)"
                                    % (self.process.returncode, self._log.name))
            try:
                with open(port_file) as f:
                    first = f.readline().strip()
                if first:
                    return int(first)
            except (OSError, ValueError):
                pass
            time.sleep(0.05)
        raise DevToolsError("chromium gave no DevTools port within %d s" % seconds)

    def open_page(self):
        """The first page, set up as a phone: touch, 480 x 800 CSS pixels, console and events."""
        with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % self.port, timeout=10) as r:
            targets = json.load(r)
        pages = [t for t in targets if t.get("type") == "page"]
        if not pages:
            raise DevToolsError("chromium has no page to drive")
        page = DevTools(pages[0]["webSocketDebuggerUrl"])
        for method in ("Page.enable", "Runtime.enable"):
            page.call(method)
        page.call("Emulation.setDeviceMetricsOverride",
                  {"width": self.WIDTH, "height": self.HEIGHT, "deviceScaleFactor": 1,
                   "mobile": True, "screenOrientation": {"type": "portraitPrimary", "angle": 0}})
        page.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        return page

    def close(self):
        end_process(self.process)
        self._log.close()
        shutil.rmtree(self.profile, ignore_errors=True)
