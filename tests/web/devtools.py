"""A small client of the DevTools protocol over one page's websocket: calls with bounded waits,
the console as a list of lines, and the page's events for whoever waits on them."""

import base64
import json
import threading
import time

import websocket


class DevToolsError(Exception):
    pass


class DevTools:
    def __init__(self, ws_url, timeout=30):
        # Chromium refuses websocket clients that send an Origin it was not told to allow.
        self._ws = websocket.create_connection(ws_url, timeout=timeout, suppress_origin=True)
        self._ws.settimeout(None)
        self._next = 0
        self._lock = threading.Condition()
        self._answers = {}
        self.events = []          # (seconds since start, method, params)
        self.console = []         # (seconds since start, text)
        self.closed = False
        self._start = time.monotonic()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        while True:
            try:
                message = json.loads(self._ws.recv())
            except Exception:
                with self._lock:
                    self.closed = True
                    self._lock.notify_all()
                return
            with self._lock:
                if "id" in message:
                    self._answers[message["id"]] = message
                else:
                    now = time.monotonic() - self._start
                    method, params = message.get("method"), message.get("params", {})
                    self.events.append((now, method, params))
                    if method == "Runtime.consoleAPICalled":
                        self.console.append((now, " ".join(_console_text(a)
                                                           for a in params.get("args", []))))
                    elif method == "Runtime.exceptionThrown":
                        details = params.get("exceptionDetails", {})
                        text = details.get("exception", {}).get("description") or details.get("text")
                        self.console.append((now, "uncaught exception: %s" % text))
                self._lock.notify_all()

    def call(self, method, params=None, timeout=30):
        with self._lock:
            self._next += 1
            ident = self._next
        self._ws.send(json.dumps({"id": ident, "method": method, "params": params or {}}))
        deadline = time.monotonic() + timeout
        with self._lock:
            while ident not in self._answers:
                left = deadline - time.monotonic()
                if self.closed:
                    raise DevToolsError("the browser went away during %s" % method)
                if left <= 0:
                    raise DevToolsError("no answer to %s within %d s" % (method, timeout))
                self._lock.wait(left)
            answer = self._answers.pop(ident)
        if "error" in answer:
            raise DevToolsError("%s: %s" % (method, answer["error"].get("message")))
        return answer.get("result", {})

    def evaluate(self, expression, timeout=30):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True}, timeout)
        if "exceptionDetails" in result:
            raise DevToolsError("%s threw: %s" % (expression, result["exceptionDetails"]))
        return result.get("result", {}).get("value")

    def wait_until(self, test, seconds, what):
        """Waits for test() (called under the lock, on the lists above) to give a true value,
        and returns it; raises DevToolsError naming what did not happen."""
        deadline = time.monotonic() + seconds
        with self._lock:
            while True:
                found = test()
                if found:
                    return found
                left = deadline - time.monotonic()
                if left <= 0:
                    raise DevToolsError("%s: not within %g s" % (what, seconds))
                if self.closed:
                    raise DevToolsError("%s: the browser went away" % what)
                self._lock.wait(min(left, 0.5))

    def wait_console(self, prefix, seconds, what=None, since=0):
        """The first console line from index `since` on that starts with prefix."""
        def test():
            for index in range(since, len(self.console)):
                if self.console[index][1].startswith(prefix):
                    return index + 1, self.console[index][1]
            return None
        return self.wait_until(test, seconds, what or "console line '%s'" % prefix)

    def wait_event(self, method, seconds, match=lambda params: True, since=0, what=None):
        def test():
            for index in range(since, len(self.events)):
                if self.events[index][1] == method and match(self.events[index][2]):
                    return index + 1, self.events[index][2]
            return None
        return self.wait_until(test, seconds, what or "event %s" % method)

    def forget(self):
        """Drops the events and console lines so far, as before a reload."""
        with self._lock:
            self.events.clear()
            self.console.clear()

    def screenshot(self, path):
        data = base64.b64decode(self.call("Page.captureScreenshot", {"format": "png"})["data"])
        with open(path, "wb") as f:
            f.write(data)
        return data

    def touch(self, kind, points):
        """kind: touchStart, touchMove, touchEnd; points: [(x, y, id)] in CSS pixels."""
        self.call("Input.dispatchTouchEvent", {
            "type": kind,
            "touchPoints": [{"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4, "force": 1}
                            for x, y, i in points]})

    def close(self):
        try:
            self._ws.close()
        except Exception:
            pass


def _console_text(arg):
    if "value" in arg:
        value = arg["value"]
        return value if isinstance(value, str) else json.dumps(value)
    return arg.get("description", arg.get("type", ""))
