#!/usr/bin/python3
"""The web build's figures in headless Chromium, served by lumo-server on loopback:

  - the title's first frame after navigation, from a cold profile and on a reload (goal 2 s);
  - the download: bytes on the wire as Chromium fetched them, and each file's br/gz/raw size
    (goal 6 MB compressed);
  - frames a second on every screen the page's bot goes through, and on the title and the exit
    popup (goal 60);
  - the title, board, wok and ending screenshots against the desktop build's: the title and the
    board after the same touches, the wok against the screen bench's, the ending's saved
    picture against the one the desktop build's bot saves with the same seed.

  bench/web_bench.py [--site DIR] [--server PROGRAM] [--desktop lumo-kitchen]
                     [--desktop-shots DIR] [--out DIR] [--loads N] [--no-autoplay]

--desktop-shots is the folder of `bench_BenchScreens --shots DIR` (its wok and ending screens);
without it only the title and the board are compared. Figures go to standard output and to
OUT/figures.json; screenshots side by side to OUT."""

import argparse
import json
import os
import statistics
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))

from chromium import Chromium  # noqa: E402
from gamepage import GamePage  # noqa: E402
from pngimage import PngImage  # noqa: E402
from siteserver import SiteServer  # noqa: E402

SCENES = {0: "dish choice", 1: "cutting", 2: "wok", 3: "dough mixing", 4: "dough rolling",
          5: "noodle machine", 6: "wok", 7: "wok", 8: "cutting", 9: "serving, deco",
          10: "ending", 11: "cutting", 12: "meat batter", 13: "pot frying", 14: "wok",
          15: "serving, deco", 16: "ending"}

# Counts the page's animation frames and says how many each second.
FPS_PROBE = """
(() => {
  let frames = 0, last = performance.now();
  const tick = (now) => {
    frames++;
    if (now - last >= 1000) {
      console.log('lumo-bench fps ' + (frames * 1000 / (now - last)).toFixed(1));
      frames = 0; last = now;
    }
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
})();
"""

def console_timestamp(page, prefix):
    for _, method, params in page.events:
        if method == "Runtime.consoleAPICalled":
            args = params.get("args", [])
            if args and str(args[0].get("value", "")).startswith(prefix):
                return params["timestamp"]
    return None


def title_time(page, seconds=60):
    """Seconds from navigation to the title, and to the page's first console line (the game's
    code is loaded and running by then)."""
    page.wait_console("lumo-state title", seconds, "the title screen")
    origin = page.evaluate("performance.timeOrigin")
    first = min(params["timestamp"] for _, method, params in page.events
                if method == "Runtime.consoleAPICalled")
    # The page says when the wasm runtime is ready (performance.now, from navigation).
    ready = [t for _, t in page.console if t.startswith("lumo-load ")]
    running = float(ready[0].split()[1]) if ready else first - origin
    return (console_timestamp(page, "lumo-state title") - origin) / 1000.0, running / 1000.0


def cold_loads(server, out, count):
    """Each load in a fresh profile: nothing cached, no service worker."""
    times, running, wire, files = [], [], 0, {}
    for i in range(count):
        browser = Chromium(os.path.join(out, "chromium-load%d.log" % i))
        try:
            page = browser.open_page()
            page.call("Network.enable")
            page.call("Network.setCacheDisabled", {"cacheDisabled": False})
            page.call("Page.navigate", {"url": server.url + "/index.html?locale=en-US&seed=5&trace=1"})
            title, first = title_time(page)
            times.append(title)
            running.append(first)
            time.sleep(1.0)
            if i == 0:
                wire, files = transferred(page)
                page.forget()
                page.call("Page.reload")
                times_reload = title_time(page)[0]
            page.close()
        finally:
            browser.close()
    return times, running, times_reload, wire, files


def transferred(page):
    urls, encodings, total, files = {}, {}, 0, {}
    for _, method, params in list(page.events):
        if method == "Network.requestWillBeSent":
            urls[params["requestId"]] = params["request"]["url"]
        elif method == "Network.responseReceived":
            headers = {k.lower(): v for k, v in params["response"].get("headers", {}).items()}
            encodings[params["requestId"]] = headers.get("content-encoding", "")
        elif method == "Network.loadingFinished":
            rid = params["requestId"]
            total += params["encodedDataLength"]
            name = urls.get(rid, "?").split("?")[0].rsplit("/", 1)[-1] or "/"
            files[name] = (params["encodedDataLength"], encodings.get(rid, ""))
    return total, files


def site_sizes(site):
    rows = []
    for folder, _, names in os.walk(site):
        for name in sorted(names):
            if name.endswith((".br", ".gz")):
                continue
            path = os.path.join(folder, name)
            sizes = {"raw": os.path.getsize(path)}
            for suffix, key in ((".br", "br"), (".gz", "gz")):
                if os.path.exists(path + suffix):
                    sizes[key] = os.path.getsize(path + suffix)
            rows.append((os.path.relpath(path, site), sizes))
    return rows


def autoplay_fps(server, out, dish, shots, locale):
    """Frames a second and the renderer's main-thread milliseconds a frame (what is left of a
    loaded machine's figure once the waiting is taken out), by scene."""
    browser = Chromium(os.path.join(out, "chromium-%s.log" % dish))
    samples, busy = {}, {}
    downloads = os.path.join(out, "downloads-" + dish)
    shutil.rmtree(downloads, ignore_errors=True)
    os.makedirs(downloads)
    try:
        page = browser.open_page()
        page.call("Performance.enable")
        page.call("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads})
        page.call("Page.addScriptToEvaluateOnNewDocument", {"source": FPS_PROBE})
        page.call("Page.navigate", {"url": server.url + "/index.html?autoplay=%s&seed=11&"
                                    "ads=nofill&offerwall=nofill&locale=%s" % (dish, locale)})
        wok_shot = ending_shot = False
        scene, wok_since = "title", None
        seen = 0
        last = None
        deadline = time.monotonic() + 900
        while time.monotonic() < deadline:
            time.sleep(0.2)
            lines = page.console[seen:]
            seen += len(lines)
            for _, text in lines:
                if text.startswith("lumo-trace "):
                    entry = json.loads(text[len("lumo-trace "):])
                    if entry.get("kind") == "scene":
                        scene = "%d %s" % (entry["scene"], SCENES.get(entry["scene"], "?"))
                        if entry["scene"] in (2, 14) and wok_since is None:
                            wok_since = time.monotonic()
                    elif (entry.get("kind") == "toast" and not ending_shot and
                          entry.get("text", "").startswith("File saved!")):
                        page.screenshot(os.path.join(shots, "web-ending-%s.png" % dish))
                        ending_shot = True
                elif text.startswith("lumo-bench fps "):
                    fps = float(text.split()[-1])
                    samples.setdefault(scene, []).append(fps)
                    metrics = {m["name"]: m["value"]
                               for m in page.call("Performance.getMetrics")["metrics"]}
                    now = (metrics["Timestamp"], metrics["TaskDuration"])
                    if last and fps > 0:
                        frames = fps * (now[0] - last[0])
                        busy.setdefault(scene, []).append(1000 * (now[1] - last[1]) / frames)
                    last = now
            if wok_since and not wok_shot and time.monotonic() - wok_since > 6:
                page.screenshot(os.path.join(shots, "web-wok-%s.png" % dish))
                wok_shot = True
            if any(t.startswith("lumo-state ended") for _, t in lines):
                break
        time.sleep(2)
        pictures = sorted(f for f in os.listdir(downloads) if f.endswith(".png"))
        if pictures:
            shutil.copy(os.path.join(downloads, pictures[0]),
                        os.path.join(shots, "web-capture-%s.png" % dish))
        page.close()
    finally:
        browser.close()
    return samples, busy


def title_and_popup_fps(server, out):
    browser = Chromium(os.path.join(out, "chromium-title.log"))
    samples = {}
    try:
        page = browser.open_page()
        page.call("Page.addScriptToEvaluateOnNewDocument", {"source": FPS_PROBE})
        page.call("Page.navigate", {"url": server.url + "/index.html?locale=en-US&seed=5"})
        page.wait_console("lumo-state title", 60, "the title")
        for name, action in (("title", None), ("exit popup", "setTimeout(() => history.back(), 0)")):
            if action:
                page.evaluate(action)
            time.sleep(1.5)
            start = len(page.console)
            time.sleep(6)
            samples[name] = [float(t.split()[-1]) for _, t in page.console[start:]
                             if t.startswith("lumo-bench fps ")]
            page.screenshot(os.path.join(out, "shots", "web-%s.png" % name.replace(" ", "-")))
        page.close()
    finally:
        browser.close()
    return samples


def web_board_shots(server, out, shots):
    browser = Chromium(os.path.join(out, "chromium-board.log"))
    try:
        page = browser.open_page()
        page.call("Page.navigate", {"url": server.url + "/index.html?locale=en-US&seed=5&"
                                    "ads=nofill"})
        page.wait_console("lumo-state title", 60, "the title")
        time.sleep(2.5)
        page.screenshot(os.path.join(shots, "web-title.png"))
        game = GamePage(page)
        game.tap(240, 450)
        time.sleep(8)
        game.tap(240, 168)
        time.sleep(3.5)
        game.cut_twice()
        time.sleep(0.5)
        page.screenshot(os.path.join(shots, "web-board.png"))
        page.close()
    finally:
        browser.close()


def desktop_shots(program, shots):
    """The desktop build, headless, given the same touches at the same moments."""
    grip, stroke = GamePage.KNIFE_GRIP, GamePage.KNIFE_STROKE
    lines = ["wait 3", "screenshot %s" % os.path.join(shots, "desktop-title.png"),
             "tap 240 450", "wait 8", "tap 240 168", "wait 3.5", "down 1 %d %d" % grip]
    lines += ["move 1 %d %d" % p for p in stroke]
    lines += ["up 1 %d %d" % stroke[-1], "wait 0.5",
              "screenshot %s" % os.path.join(shots, "desktop-board.png"), "quit"]
    with tempfile.TemporaryDirectory(prefix="lumo-desktop-") as tmp:
        script = os.path.join(tmp, "shots.script")
        with open(script, "w") as f:
            f.write("\n".join(lines) + "\n")
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy",
                   ASAN_OPTIONS="detect_leaks=0")
        subprocess.run([program, "--headless", "--seed", "5", "--locale", "en-US", "--ads",
                        "nofill", "--script", script, "--storage", os.path.join(tmp, "st")],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)


def desktop_capture(program, shots):
    """The picture the desktop build's bot saves at the jajangmyeon's ending, as the page's bot
    does with the same seed."""
    with tempfile.TemporaryDirectory(prefix="lumo-desktop-") as tmp:
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy",
                   ASAN_OPTIONS="detect_leaks=0")
        subprocess.run([program, "--headless", "--seed", "11", "--locale", "ko-KR", "--ads",
                        "nofill", "--offerwall", "nofill", "--autoplay", "jajangmyeon",
                        "--storage", tmp], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, env=env)
        for folder, _, names in os.walk(tmp):
            for name in names:
                if name.endswith(".png") and "VERIROZIR" in folder:
                    shutil.copy(os.path.join(folder, name),
                                os.path.join(shots, "desktop-capture-jajangmyeon.png"))
                    return


def compare(shots, desktop_dir):
    pairs = [("title", "web-title.png", os.path.join(shots, "desktop-title.png")),
             ("board", "web-board.png", os.path.join(shots, "desktop-board.png"))]
    if desktop_dir:
        pairs += [("wok", "web-wok-jajangmyeon.png",
                   os.path.join(desktop_dir, "wok-stirring-36-pieces.png")),
                  ("ending", "web-ending-jajangmyeon.png",
                   os.path.join(desktop_dir, "decorated-dish-eaten.png"))]
    capture = os.path.join(shots, "desktop-capture-jajangmyeon.png")
    # The saved picture leaves out the buttons, the toast above them and the reward button.
    pairs += [("ending capture", "web-capture-jajangmyeon.png", capture),
              ("ending above the toast", "web-ending-jajangmyeon.png", capture, (0, 120, 480, 560))]
    results = {}
    for name, web, desktop, *region in pairs:
        web = os.path.join(shots, web)
        if os.path.exists(web) and os.path.exists(desktop):
            results[name] = round(PngImage.load(web).mean_difference(
                PngImage.load(desktop), region=region[0] if region else (0, 0, 480, 800)), 2)
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", default="build-web/site")
    parser.add_argument("--server", default="build-web/host/lumo-server")
    parser.add_argument("--desktop", help="a desktop lumo-kitchen for the title and board shots")
    parser.add_argument("--desktop-shots", help="bench_BenchScreens --shots folder")
    parser.add_argument("--out", default="build-web/web-bench")
    parser.add_argument("--loads", type=int, default=3)
    parser.add_argument("--no-autoplay", action="store_true", help="skip the frame rates of "
                        "the dishes (several minutes each)")
    args = parser.parse_args()
    out = os.path.abspath(args.out)
    shots = os.path.join(out, "shots")
    os.makedirs(shots, exist_ok=True)
    server = SiteServer(args.server, os.path.abspath(args.site), os.path.join(out, "server.log"))
    figures = {}
    try:
        figures["load_average_at_start"] = os.getloadavg()
        times, running, reload_time, wire, files = cold_loads(server, out, args.loads)
        figures["title_first_frame_s"] = {"cold": [round(t, 3) for t in times],
                                          "code_running": [round(t, 3) for t in running],
                                          "cold_median": round(statistics.median(times), 3),
                                          "reload": round(reload_time, 3)}
        figures["download"] = {"wire_bytes": wire, "files": files}
        sizes = site_sizes(args.site)
        figures["site"] = {name: s for name, s in sizes}
        figures["site_br_total"] = sum(s.get("br", s["raw"]) for _, s in sizes)
        figures["site_gz_total"] = sum(s.get("gz", s["raw"]) for _, s in sizes)
        fps, busy_ms = title_and_popup_fps(server, out), {}
        web_board_shots(server, out, shots)
        if not args.no_autoplay:
            for dish, locale in (("jajangmyeon", "ko-KR"), ("tangsuyuk", "en-US")):
                samples, busy = autoplay_fps(server, out, dish, shots, locale)
                fps.update({"%s: %s" % (dish, k): v for k, v in samples.items()})
                busy_ms.update({"%s: %s" % (dish, k): v for k, v in busy.items()})
        figures["fps"] = {k: {"median": statistics.median(v), "min": min(v), "samples": len(v),
                              "main_thread_ms_per_frame": round(statistics.median(busy_ms[k]), 2)
                              if busy_ms.get(k) else None}
                          for k, v in fps.items() if v}
        if args.desktop:
            desktop_shots(args.desktop, shots)
            desktop_capture(args.desktop, shots)
        figures["screenshot_mean_difference"] = compare(shots, args.desktop_shots)
        figures["load_average_at_end"] = os.getloadavg()
    finally:
        server.stop()
    with open(os.path.join(out, "figures.json"), "w") as f:
        json.dump(figures, f, indent=1)
    report(figures)
    return 0


def report(figures):
    t = figures["title_first_frame_s"]
    print("machine's load average: %.1f at start, %.1f at the end (%d cores)"
          % (figures["load_average_at_start"][0], figures["load_average_at_end"][0],
             os.cpu_count()))
    print("title's first frame after navigation: cold %s s (median %.2f), reload %.2f s"
          " (goal <= 2 s); the wasm runtime ready after %s s"
          % (t["cold"], t["cold_median"], t["reload"], t["code_running"]))
    d = figures["download"]
    print("download as Chromium fetched it: %.2f MB on the wire" % (d["wire_bytes"] / 1e6))
    for name, (size, enc) in sorted(d["files"].items(), key=lambda kv: -kv[1][0]):
        print("  %-28s %10d  %s" % (name, size, enc or "identity"))
    print("site: %.2f MB as brotli, %.2f MB as gzip (goal <= 6 MB)"
          % (figures["site_br_total"] / 1e6, figures["site_gz_total"] / 1e6))
    print("frames a second (goal 60), and the renderer's main-thread ms a frame:")
    for name, f in figures["fps"].items():
        busy = f["main_thread_ms_per_frame"]
        print("  %-36s median %5.1f  min %5.1f  (%3d s)  %s" % (
            name, f["median"], f["min"], f["samples"], "%.1f ms" % busy if busy else ""))
    print("screenshots against the desktop build, mean channel difference 0..255:")
    for name, diff in figures["screenshot_mean_difference"].items():
        print("  %-24s %.2f" % (name, diff))


if __name__ == "__main__":
    sys.exit(main())
