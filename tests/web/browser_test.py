#!/usr/bin/python3
"""The web build in a real browser: headless Chromium as a 480 x 800 touch phone loads the page
from lumo-server, shows the title, starts a dish and cuts on the board by injected touches, and
cooks each dish to the ending by the page's own bot, saving and sharing the picture.

Exit status 0 when every check held. Screenshots, the console and the server's log go to --out;
a failed step saves a screenshot named after it."""

import argparse
import json
import os
import shutil
import sys
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from chromium import Chromium  # noqa: E402
from devtools import DevToolsError  # noqa: E402
from gamepage import GamePage  # noqa: E402
from pngimage import PngImage  # noqa: E402
from siteserver import SiteServer  # noqa: E402

# Points of the title that stand still once it has dropped in, as the desktop build draws them
# (design units, RGB): the start button, the tiled wall on both sides, the counter.
TITLE_PROBES = [((100, 695), (232, 85, 61)), ((240, 695), (232, 85, 61)),
                ((30, 470), (230, 245, 250)), ((460, 470), (230, 245, 250)),
                ((470, 780), (168, 105, 58))]
PROBE_TOLERANCE = 24

# The roads of the two dishes (scene numbers after the choice, scene 0).
ROADS = {"jajangmyeon": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10], "tangsuyuk": [11, 12, 13, 14, 15, 16]}

# The ending's share button (design units): its row is at y 620, the button 90 wide from x 289.
SHARE_BUTTON = (334, 665)

SHARE_STUB = """
(() => {
  navigator.canShare = (data) => !!(data && data.files && data.files.length);
  navigator.share = async (data) => {
    const files = [];
    for (const f of (data.files || [])) {
      const head = Array.from(new Uint8Array(await f.slice(0, 24).arrayBuffer()));
      files.push({name: f.name, type: f.type, size: f.size, head});
    }
    console.log('lumo-test shared ' + JSON.stringify(
        {title: data.title || '', text: data.text || '', url: data.url || '', files}));
  };
})();
"""


class Failure(Exception):
    pass


class Run:
    """One page of one browser: its console read as the game's trace."""

    def __init__(self, args, name):
        self.args, self.name = args, name
        self.out = os.path.join(args.out, name)
        os.makedirs(self.out, exist_ok=True)
        self.browser = Chromium(os.path.join(self.out, "chromium.log"))
        self.page = self.browser.open_page()
        self.game = GamePage(self.page)
        self.downloads = os.path.join(self.out, "downloads")
        shutil.rmtree(self.downloads, ignore_errors=True)
        os.makedirs(self.downloads)
        self.download_events = self._allow_downloads()

    def _allow_downloads(self):
        params = {"behavior": "allow", "downloadPath": self.downloads, "eventsEnabled": True}
        try:
            self.page.call("Browser.setDownloadBehavior", params)
            return "Browser"
        except DevToolsError:
            del params["eventsEnabled"]
            self.page.call("Page.setDownloadBehavior", params)
            return "Page"

    def open(self, query, share_stub=False):
        if share_stub:
            self.page.call("Page.addScriptToEvaluateOnNewDocument", {"source": SHARE_STUB})
        url = self.args.server_url + "/index.html" + query
        print("  open %s" % url, flush=True)
        self.page.call("Page.navigate", {"url": url})

    def trace(self, since=0):
        try:
            return self.game.trace(since)
        except ValueError as e:
            raise Failure(str(e))

    def wait_trace(self, test, seconds, what):
        def found():
            for entry in self.trace():
                if test(entry):
                    return entry
            self._check_errors()
            return None
        return self.page.wait_until(found, seconds, what)

    def _check_errors(self):
        for _, text in self.page.console:
            if text.startswith("lumo-state error") or text.startswith("uncaught exception"):
                raise Failure("the page failed: %s" % text)

    def screenshot(self, name):
        path = os.path.join(self.out, name + ".png")
        self.page.screenshot(path)
        return path

    def save_console(self):
        with open(os.path.join(self.out, "console.log"), "w") as f:
            for at, text in self.page.console:
                f.write("%8.3f %s\n" % (at, text))

    def close(self):
        try:
            self.save_console()
            self.page.close()
        finally:
            self.browser.close()


def step(run, name, action):
    """Runs one check; on failure saves a screenshot named after it and says where."""
    print("- %s: %s" % (run.name, name), flush=True)
    try:
        return action()
    except (Failure, DevToolsError, ValueError) as e:
        shot = "?"
        try:
            shot = run.screenshot("failed-" + name.replace(" ", "-"))
        except Exception:
            pass
        raise Failure("%s: %s (screenshot %s, console %s)" % (
            name, e, shot, os.path.join(run.out, "console.log")))


def wait_title(run):
    run.page.wait_console("lumo-state title", run.args.timeout, "the title screen")
    run.wait_trace(lambda e: e.get("kind") == "versionCheck" and e.get("step") == "setUp",
                   run.args.timeout, "the version check answered by lumo-server")
    if not run.args.server.seen("version check"):
        raise Failure("lumo-server logged no version check")
    # The title drops in and settles within a second or two.
    time.sleep(2.5)
    shot = PngImage.load(run.screenshot("title"))
    bad = []
    for (x, y), want in TITLE_PROBES:
        got = shot.scaled_pixel(x, y)
        if max(abs(a - b) for a, b in zip(got, want)) > PROBE_TOLERANCE:
            bad.append("(%d, %d) is %s, not %s" % (x, y, got, want))
    if shot.distinct_colours() < 500:
        bad.append("only %d colours" % shot.distinct_colours())
    if bad:
        raise Failure("the title's pixels are wrong: " + "; ".join(bad))


def responses(run):
    """The last answer of each file the page fetched: (status, headers in lower case), by name."""
    found = {}
    for _, method, params in run.page.events:
        if method == "Network.responseReceived":
            response = params["response"]
            name = response["url"].split("?")[0].rsplit("/", 1)[-1]
            found[name] = (response["status"], {k.lower(): v for k, v in
                                                response.get("headers", {}).items()},
                           response.get("mimeType", ""))
    return found


def check_served(run):
    got = responses(run)
    wasm = [n for n in got if n.endswith(".wasm")]
    if not wasm:
        raise Failure("the page fetched no .wasm (fetched: %s)" % sorted(got))
    status, headers, mime = got[wasm[0]]
    # Anything else and the browser cannot compile the module while it streams in.
    if mime != "application/wasm" or headers.get("content-encoding") not in ("br", "gzip"):
        raise Failure("%s came as %s, encoding %r" % (wasm[0], mime,
                                                      headers.get("content-encoding")))
    page = got.get("index.html")
    if not page or "no-cache" not in page[1].get("cache-control", ""):
        raise Failure("the page is not revalidated: %s" % (page and page[1]))
    print("  %s as %s, %s; the page %s" % (wasm[0], mime, headers["content-encoding"],
                                           page[1]["cache-control"]), flush=True)


def reload_title(run):
    run.page.forget()
    run.page.call("Page.reload")
    run.page.wait_console("lumo-state title", run.args.timeout, "the title after a reload")


def touch_play(args):
    run = Run(args, "touch")
    try:
        run.page.call("Network.enable")
        run.open("?seed=5&locale=en-US&ads=nofill&trace=1")
        step(run, "title", lambda: wait_title(run))
        step(run, "files as served", lambda: check_served(run))

        def to_dish_choice():
            for _ in range(8):
                run.game.tap(240, 450)
                try:
                    return run.wait_trace(lambda e: e.get("kind") == "scene" and e["scene"] == 0,
                                          4, "the dish choice")
                except DevToolsError:
                    continue
            raise Failure("tapping the title never opened the dish choice")
        step(run, "dish choice", to_dish_choice)
        run.screenshot("choice")

        def choose():
            # A panel ignores touches in its first half second.
            time.sleep(1.0)
            run.game.tap(240, 168)
            run.wait_trace(lambda e: e.get("kind") == "scene" and e["scene"] == 1, 15,
                           "the board after choosing jajangmyeon")
            run.wait_trace(lambda e: e.get("kind") == "cutStep", 15, "the first cut step")
        step(run, "choose jajangmyeon", choose)

        def cut():
            time.sleep(2.5)
            run.game.cut_twice()
            cuts = run.page.wait_until(
                lambda: len([e for e in run.trace() if e.get("kind") == "cut"]) >= 2 or None,
                10, "two knife cuts traced")
            time.sleep(0.3)
            return cuts
        step(run, "cut on the board", cut)
        run.screenshot("board")

        # Revalidated or from the service worker: either way the same game comes up again (with
        # the storage of the first load, so it may open with the house-ad alert, which the exit
        # popup opens over).
        step(run, "reload", lambda: reload_title(run))

        def back_opens_exit_popup():
            time.sleep(2.5)
            for kind in ("popup", "popupClosed"):
                # The phone's BACK is the browser history's.
                run.page.evaluate("setTimeout(() => history.back(), 0)")
                run.wait_trace(lambda e: e.get("kind") == kind and e.get("popup") == "exit", 10,
                               "the exit popup %s by BACK" % ("opened" if kind == "popup"
                                                               else "closed"))
                if kind == "popup":
                    time.sleep(0.8)
                    run.screenshot("exit-popup")
        step(run, "BACK", back_opens_exit_popup)
        print("  touches: title, dish choice, board and two cuts traced; reload; BACK", flush=True)
    finally:
        run.close()


def autoplay(args, dish, ads, locale, share_stub):
    run = Run(args, "autoplay-" + dish)
    try:
        run.open("?autoplay=%s&seed=11&ads=%s&offerwall=%s&locale=%s"
                 % (dish, ads, ads, locale), share_stub=share_stub)
        step(run, "page loads", lambda: run.page.wait_console("lumo-state", 60, "the page"))

        def saved():
            entry = run.wait_trace(lambda e: e.get("kind") == "toast" and
                                   e.get("text", "").startswith("File saved!"),
                                   args.dish_timeout, "the ending's saved picture")
            # The bot waits a second before its replay: share in that time, as a player would.
            run.game.tap(*SHARE_BUTTON)
            run.screenshot("ending")
            return entry
        step(run, "cook to the ending", saved)

        def ended():
            run.page.wait_console("lumo-state ended", 120, "the end of the bot's run")
            _, line = run.page.wait_console("lumo-exit", 10, "the bot's exit status")
            if line.split()[-1] != "0":
                raise Failure("the bot ended with %s" % line)
        step(run, "end of the run", ended)

        def road():
            scenes = [e["scene"] for e in run.trace() if e.get("kind") == "scene"]
            want = [0] + ROADS[dish] + [0]
            if scenes != want:
                raise Failure("scenes %s, expected %s" % (scenes, want))
        step(run, "the dish's road", road)

        def downloads_done(count):
            method = run.download_events + ".downloadProgress"
            return run.page.wait_until(
                lambda: len([1 for _, m, p in run.page.events
                             if m == method and p.get("state") == "completed"]) >= count or None,
                30, "%d finished download(s)" % count)

        def check_pictures(count):
            downloads_done(count)
            # A picture downloaded twice would show up within this time.
            time.sleep(1.5)
            pictures = sorted(f for f in os.listdir(run.downloads) if not f.endswith(".crdownload"))
            if len(pictures) != count:
                raise Failure("%d downloaded files %s, expected %d" % (len(pictures), pictures,
                                                                      count))
            for name in pictures:
                if not name.endswith(".png"):
                    raise Failure("a download is not named .png: %s" % name)
                picture = PngImage.load(os.path.join(run.downloads, name))
                if (picture.width, picture.height) != (480, 800) or picture.distinct_colours() < 500:
                    raise Failure("%s is %dx%d with %d colours" % (
                        name, picture.width, picture.height, picture.distinct_colours()))
            return pictures

        def save_and_share():
            if share_stub:
                _, line = run.page.wait_console("lumo-test shared", 15, "the page's share")
                shared = json.loads(line[len("lumo-test shared "):])
                files = shared["files"]
                if len(files) != 1 or files[0]["type"] != "image/png" or \
                        files[0]["head"][:8] != [137, 80, 78, 71, 13, 10, 26, 10]:
                    raise Failure("the share sheet got %s" % shared)
                # The save is a download; the share went to the share sheet alone.
                return check_pictures(1), shared
            # No share sheet in this browser: the shared picture is a download too.
            return check_pictures(2), None
        pictures, shared = step(run, "save and share", save_and_share)
        print("  %s: road %s, downloads %s%s" % (
            dish, ROADS[dish], pictures,
            ", shared %s (%d bytes)" % (shared["files"][0]["name"], shared["files"][0]["size"])
            if shared else ", share fell back to a download"), flush=True)
    finally:
        run.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", default="build-web/site", help="the web build's site folder")
    parser.add_argument("--server", dest="server_program", default="build-web/host/lumo-server",
                        help="the lumo-server program")
    parser.add_argument("--out", default="build-web/browser-test", help="screenshots and logs")
    parser.add_argument("--only", choices=["touch", "jajangmyeon", "tangsuyuk"], action="append",
                        help="run only these parts (repeatable)")
    parser.add_argument("--timeout", type=float, default=90, help="seconds for the title")
    parser.add_argument("--dish-timeout", type=float, default=600,
                        help="seconds for the bot to reach a dish's ending")
    args = parser.parse_args()
    for path, what in ((args.site, "site folder"), (args.server_program, "lumo-server")):
        if not os.path.exists(path):
            print("browser test: no %s at %s (build it with bash scripts/web.sh --build-only)"
                  % (what, path), file=sys.stderr)
            return 2
    os.makedirs(args.out, exist_ok=True)
    args.server = SiteServer(args.server_program, os.path.abspath(args.site),
                             os.path.join(args.out, "server.log"))
    args.server_url = args.server.url
    parts = args.only or ["touch", "jajangmyeon", "tangsuyuk"]
    started = time.monotonic()
    # As the desktop test plays them: jajangmyeon without ads in Korean, tangsuyuk with ads
    # filling in English; one shares through the share sheet, one without it.
    runs = {"touch": lambda: touch_play(args),
            "jajangmyeon": lambda: autoplay(args, "jajangmyeon", "nofill", "ko-KR", True),
            "tangsuyuk": lambda: autoplay(args, "tangsuyuk", "fill", "en-US", False)}
    failed = []
    try:
        # Each part in a browser of its own: one that fails does not keep the others from telling.
        for name in parts:
            try:
                runs[name]()
            except (Failure, DevToolsError) as e:
                failed.append("%s: %s" % (name, e))
                print("  FAILED %s" % failed[-1], flush=True)
            except Exception:
                traceback.print_exc()
                failed.append("%s: an error in the test (see above)" % name)
    finally:
        args.server.stop()
    if failed:
        print("browser test FAILED (%d of %d parts, see %s):\n  %s"
              % (len(failed), len(parts), args.out, "\n  ".join(failed)), file=sys.stderr)
        return 1
    print("browser test passed in %.0f s (%s)" % (time.monotonic() - started, args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
