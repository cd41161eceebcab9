"""The game's page in headless Chromium: read and driven through the automation bridge
(window.tapmarch), touched through the page's own scaling. Shared by tests/system/test_web.py and
bench/web_start.py."""
import json
import os
import sys
import threading
import time

DESIGN = (720, 1280)


def serve_build(source_dir, build, requests=None):
    """web/serve.py on a free loopback port, in a thread; returns the server and its address."""
    sys.path.insert(0, os.path.join(source_dir, "web"))
    import serve
    server = serve.make_server(build, 0, requests)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d/" % server.server_address[1]


def phone(browser):
    """A portrait phone: 360 x 640 CSS pixels at twice the density, a touch screen."""
    browser.call("Emulation.setDeviceMetricsOverride", width=360, height=640, deviceScaleFactor=2, mobile=True)
    browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)


class Page:
    """The game's page in the browser, read and driven through the automation bridge."""

    def __init__(self, browser):
        self.browser = browser
        self.log = []

    def command(self, cmd, **args):
        args["cmd"] = cmd
        answer = self.browser.evaluate("JSON.stringify(window.tapmarch(%s))" % json.dumps(json.dumps(args)))
        return json.loads(answer)

    def ready(self):
        return self.browser.evaluate("typeof window.tapmarch === 'function' && !!Module.calledRun")

    def state(self):
        state = self.command("state")["state"]
        self.log += state["log"]
        return state

    def wait(self, condition, what, timeout=60):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                state = self.state() if self.ready() else None
            except RuntimeError:
                state = None  # the page went away between the two calls (a reload)
            if state is not None and condition(state):
                return state
            time.sleep(0.05)
        raise AssertionError("timed out waiting for %s; log: %s" % (what, [l["text"] for l in self.log][-30:]))

    def touch(self, design_x, design_y):
        """A real touch on the canvas at a design-space point (through the page's scaling)."""
        rect = self.browser.evaluate("(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
                                     " return [r.left, r.top, r.width, r.height]; })()")
        self.browser.tap(rect[0] + design_x * rect[2] / DESIGN[0], rect[1] + design_y * rect[3] / DESIGN[1])

    def node_rect(self, suffix):
        nodes = self.command("ui_nodes")["nodes"]
        return next(n["rect"] for n in nodes if n["path"].endswith(suffix))


