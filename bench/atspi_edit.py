#!/usr/bin/env python3
"""What a screen reader's edits cost in a box that holds a long text, beside
what a paste of that text costs.

    atspi_edit.py QUILORA PASTE_BENCH [MB...]

Runs on an X display inside a D-Bus session (tests/a11y/run_under_xvfb
makes both; bench/atspi_edit.sh runs this under it). For each size (1 MB
unless given) it starts the program and times, from outside it as a screen
reader would call them, AT-SPI's EditableText calls on the Total Power box:
  set      SetTextContents of the text, the box empty before
  insert   InsertText of one character at the start of what the box shows,
           the box holding the text
  insert*  InsertText of the text again at the start, the box holding it
  delete   DeleteText of the first character it shows, the box holding it
  carry    InsertText of the text with a length of 0, which Qt cuts it to
           on arrival: what carrying the text to the program costs, with an
           edit of nothing
and, beside them, what a user's keyboard costs (xdotool's own start counted
in both):
  key      one digit typed into the empty box
  paste    Ctrl+V of the same text, which another program (PASTE_BENCH
           --own-clipboard MB) holds on the clipboard, into the empty box
Each is timed five times, in a fresh box, and printed as its median and its
slowest in milliseconds. A call times out after a minute.
"""
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "a11y"))
from quilora_atspi import FACTS, Failure, Quilora, check, wait_for  # noqa: E402
import pyatspi  # noqa: E402

TRIALS = 5
PATTERN = "1234567890 "  # digits and blanks, as paste_bench holds
MARK = "#"  # a character the pattern does not hold


def text_of(megabytes):
    length = megabytes * 1000 * 1000
    return (PATTERN * (length // len(PATTERN) + 1))[:length]


def milliseconds(work):
    start = time.perf_counter()
    work()
    return (time.perf_counter() - start) * 1000.0


def shown(box):
    """The box's text as a reader sees it (the stretch its line edit holds)."""
    text = box.queryText()
    return text.getText(0, text.characterCount)


def until_shown(box, what):
    """Asks the box for its text until it holds some: each question waits
    for the program to have handled the keys sent before it."""
    wait_for(what, lambda: box.queryText().characterCount > 0, timeout=60.0, interval=0)


class Bench:
    def __init__(self, quilora, megabytes):
        self.app = Quilora(quilora)
        self.box = self.app.boxes[0]
        self.editable = self.box.queryEditableText()
        self.text = text_of(megabytes)
        window = wait_for("the window", lambda: subprocess.run(
            ["xdotool", "search", "--name", f"^{FACTS['title']}$"], capture_output=True,
            text=True).stdout.split())
        # The keyboard's focus, without a window manager: the window's, and
        # in it the box's.
        subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], check=True)
        check(self.box.queryComponent().grabFocus(), "the box did not take the focus")
        wait_for("the box's focus",
                 lambda: self.box.getState().contains(pyatspi.STATE_FOCUSED))

    def empty(self):
        check(self.editable.setTextContents(""), "could not empty the box")
        check(self.box.queryText().characterCount == 0, "the box did not empty")

    def filled(self):
        self.empty()
        check(self.editable.setTextContents(self.text), "could not fill the box")

    def timed(self, prepare, work, verify, changes=True):
        """Times work() in a box that prepare() made; verify(before, after)
        sees what the box showed before it and after it, which differ
        unless `changes` is None."""
        times = []
        for _ in range(TRIALS):
            prepare()
            before = shown(self.box)
            times.append(milliseconds(work))
            after = shown(self.box)
            check(changes is None or after != before, "the box shows what it showed before")
            verify(before, after)
        return times

    def run(self):
        text, editable, box = self.text, self.editable, self.box

        def a_stretch_of_the_text(_, after):
            check(text.startswith(after) or text.endswith(after),
                  f"the box shows {after[:20]!r}..., which is not where the text starts or ends")

        def changed(_, __):
            pass

        figures = {}
        figures["set"] = self.timed(self.empty, lambda: check(editable.setTextContents(text), "set"),
                                    a_stretch_of_the_text)
        figures["insert"] = self.timed(
            self.filled, lambda: check(editable.insertText(0, MARK, 1), "insert"),
            lambda _, after: check(after.count(MARK) == 1, f"{MARK!r} is not in the box once"))
        figures["insert*"] = self.timed(
            self.filled, lambda: check(editable.insertText(0, text, len(text)), "insert*"), changed)
        figures["delete"] = self.timed(self.filled, lambda: check(editable.deleteText(0, 1), "delete"),
                                       changed)
        figures["carry"] = self.timed(self.filled, lambda: check(editable.insertText(0, text, 0), "carry"),
                                      changed, changes=None)

        def key():
            subprocess.run(["xdotool", "key", "5"], check=True)
            until_shown(box, "the digit")
        figures["key"] = self.timed(self.empty, key,
                                    lambda _, after: check(after == "5", f"the box shows {after!r}, not '5'"))

        def paste():
            subprocess.run(["xdotool", "key", "ctrl+v"], check=True)
            until_shown(box, "the paste")
        figures["paste"] = self.timed(self.empty, paste, a_stretch_of_the_text)
        return figures

    def close(self):
        self.app.close()


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    quilora, paste_bench = sys.argv[1], sys.argv[2]
    sizes = [int(mb) for mb in sys.argv[3:]] or [1]
    for megabytes in sizes:
        owner = subprocess.Popen([paste_bench, "--own-clipboard", str(megabytes)],
                                 stdout=subprocess.PIPE, text=True,
                                 env={**os.environ, "QT_QPA_PLATFORM": "xcb"})
        bench = None
        try:
            check(owner.stdout.readline().strip() == "ready", "the clipboard's owner did not start")
            bench = Bench(quilora, megabytes)
            figures = bench.run()
        finally:
            if bench:
                bench.close()
            owner.terminate()
            owner.wait()
        print(f"{megabytes} MB in the Total Power box, through AT-SPI and the keyboard "
              f"(median and slowest of {TRIALS}, ms):")
        for name, times in figures.items():
            print(f"  {name:<7} {statistics.median(times):9.1f} {max(times):9.1f}")


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        sys.exit(f"atspi_edit: {failure}")
