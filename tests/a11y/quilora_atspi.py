"""Drives the real quilora program through the Linux accessibility stack.

Used by the accessibility tests; they run under Xvfb with a D-Bus session bus
(run_under_xvfb), where the AT-SPI bus is started on demand.
"""
import json
import os
import subprocess
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Gio, GLib  # noqa: E402
import pyatspi  # noqa: E402

# The window's captions, units and texts, as the build writes them from the
# window's description (form/facts.cpp).
with open(os.environ["QUILORA_FACTS_JSON"], encoding="utf-8") as facts_file:
    FACTS = json.load(facts_file)
CAPTIONS = [box["caption"] for box in FACTS["boxes"]]
UNITS = [box["unit"] for box in FACTS["boxes"]]
SPOKEN_UNITS = [box["spoken_unit"] for box in FACTS["boxes"]]
INPUTS = int(FACTS["inputs"])      # the input boxes come first
PANEL, BATTERY = INPUTS, INPUTS + 1  # then the two results


class Failure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(what, probe, timeout=20.0, interval=0.005):
    """Polls probe() until it returns something true; fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(interval)


def enable_accessibility():
    """What a screen reader does on start: tells applications to expose their trees."""
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))),
                  None, Gio.DBusCallFlags.NONE, 10000, None)


def descendants(node, depth=0):
    if node is None or depth > 12:
        return
    yield node
    try:
        count = node.childCount
    except Exception:  # the node went away while we walked
        return
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        yield from descendants(child, depth + 1)


class Quilora:
    """One running quilora, found on the accessibility bus."""

    def __init__(self, executable):
        enable_accessibility()
        env = dict(os.environ)
        env.pop("QT_QPA_PLATFORM", None)  # a real X11 window
        env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)  # it must follow the bus's switch
        self.process = subprocess.Popen([executable], env=env)
        self.app = wait_for("quilora on the accessibility bus", self._find_app)
        self.boxes = wait_for("the eight boxes", self._find_boxes)
        self.ok = self._find_button(FACTS["ok"])
        self.clear = self._find_button(FACTS["clear"])

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def rss_kib(self):
        with open(f"/proc/{self.process.pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        raise Failure("no VmRSS")

    def alive(self):
        return self.process.poll() is None

    def _find_app(self):
        check(self.alive(), "quilora exited during start-up")
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == self.process.pid:
                    return app
            except Exception:
                continue
        return None

    def _find_boxes(self):
        found = {}
        for node in descendants(self.app):
            try:
                if node.name in CAPTIONS and node.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY):
                    found[node.name] = node
            except Exception:
                continue
        if len(found) < len(CAPTIONS):
            return None
        return [found[c] for c in CAPTIONS]

    def _find_button(self, name):
        for node in descendants(self.app):
            if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == name:
                return node
        raise Failure(f"no button {name!r}")

    # Boxes and buttons.
    def set_text(self, index, text):
        editable = self.boxes[index].queryEditableText()
        check(editable.setTextContents(text), f"could not type into {CAPTIONS[index]}")

    def text(self, index):
        t = self.boxes[index].queryText()
        return t.getText(0, t.characterCount)

    @staticmethod
    def press(button):
        action = button.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        index = names.index("press") if "press" in names else 0
        check(action.doAction(index), f"could not press {button.name}")

    def press_ok(self):
        self.press(self.ok)

    def press_clear(self):
        self.press(self.clear)

    # The fault report.
    def find_report(self):
        try:
            for i in range(self.app.childCount):
                window = self.app.getChildAtIndex(i)
                if (window is not None
                        and window.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG)
                        and window.getState().contains(pyatspi.STATE_SHOWING)):
                    return window
        except GLib.Error:
            pass  # a window closed while we looked
        return None

    def report_text(self, report):
        """The message of the report: the texts of its labels, joined."""
        parts = []
        for node in descendants(report):
            if node.getRole() == pyatspi.ROLE_LABEL and node.name:
                parts.append(node.name)
        return "\n".join(parts)

    def dismiss(self, report):
        for node in descendants(report):
            if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == FACTS["ok"]:
                self.press(node)
                wait_for("the report to close", lambda: self.find_report() is None)
                return
        raise Failure("the report has no OK button")
