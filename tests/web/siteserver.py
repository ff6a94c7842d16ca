"""lumo-server serving a site folder on a free loopback port, its request log kept."""

import os
import re
import shutil
import subprocess
import tempfile
import threading
import time

from ending import end_process


class SiteServer:
    def __init__(self, program, site, log_path):
        self.folder = tempfile.mkdtemp(prefix="lumo-site-server-")
        self.lines = []
        self._log = open(log_path, "w")
        self.process = subprocess.Popen(
            [program, "--port", "0", "--site", site, "--db", os.path.join(self.folder, "db")],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self.url = None
        self._ready = threading.Event()
        threading.Thread(target=self._drain, daemon=True).start()
        if not self._ready.wait(20) or not self.url:
            self.stop()
            raise RuntimeError("lumo-server did not start (see %s)" % log_path)

    def _drain(self):
        for line in self.process.stdout:
            self._log.write(line)
            self._log.flush()
            self.lines.append(line.rstrip("\n"))
            found = re.search(r"listening on (http://\S+)", line)
            if found and not self.url:
                self.url = found.group(1)
                self._ready.set()
        self._ready.set()

    def seen(self, text):
        return any(text in line for line in self.lines)

    def stop(self):
        end_process(self.process)
        self._log.close()
        shutil.rmtree(self.folder, ignore_errors=True)
