"""The game's page as its console and canvas show it: trace entries, and touches given in the
480 x 800 design's units wherever the page has letterboxed the canvas."""

import json
import time


class GamePage:
    def __init__(self, devtools):
        self.devtools = devtools

    def trace(self, since=0):
        """The trace entries the page has logged, from console line `since` on."""
        entries = []
        for _, text in self.devtools.console[since:]:
            if text.startswith("lumo-trace "):
                try:
                    entries.append(json.loads(text[len("lumo-trace "):]))
                except ValueError:
                    raise ValueError("a trace line is not JSON: %s" % text[:200])
        return entries

    def canvas_rect(self):
        rect = self.devtools.evaluate(
            "(() => { const c = document.querySelector('canvas'); if (!c) return null;"
            " const r = c.getBoundingClientRect();"
            " return [r.left, r.top, r.width, r.height]; })()")
        if not rect or rect[2] <= 0 or rect[3] <= 0:
            raise ValueError("the page has no canvas on screen")
        return rect

    def design_to_page(self, x, y):
        left, top, width, height = self.canvas_rect()
        return left + x * width / 480.0, top + y * height / 800.0

    def touch(self, kind, x, y, ident=1):
        """kind: touchStart, touchMove or touchEnd, at a design point."""
        px, py = self.design_to_page(x, y)
        self.devtools.touch(kind, [] if kind == "touchEnd" else [(px, py, ident)])

    def tap(self, x, y):
        self.touch("touchStart", x, y)
        time.sleep(0.05)
        self.touch("touchEnd", x, y)

    # Taking the knife, bringing its edge over the first guide line, then lifting and chopping
    # twice: two cuts on the first board of either dish.
    KNIFE_STROKE = [(340, 550), (252, 576), (252, 572), (252, 584), (252, 580), (252, 592)]
    KNIFE_GRIP = (430, 529)

    def cut_twice(self):
        self.touch("touchStart", *self.KNIFE_GRIP)
        for x, y in self.KNIFE_STROKE:
            time.sleep(0.05)
            self.touch("touchMove", x, y)
        time.sleep(0.05)
        self.touch("touchEnd", *self.KNIFE_STROKE[-1])
