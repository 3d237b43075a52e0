#!/usr/bin/python3
"""What the Orca screen reader says, stop by stop, as a keyboard-only user
drives quilora: Tab and Shift+Tab through every stop, the road example, OK
with Enter, "where am I", the title command, Clear, the report of OK with
every box empty, and the reports that name a box read otherwise than typed,
after a fault and after results. Each step's spoken lines (Orca's SPEECH
OUTPUT, without the echo of the keys pressed) must be exactly the ones its row
names.

Runs inside orca_session. Usage: orca_speech.py PATH/TO/quilora [TRANSCRIPT]"""
import json
import os
import re
import subprocess
import sys
import time

with open(os.environ["QUILORA_FACTS_JSON"], encoding="utf-8") as facts_file:
    FACTS = json.load(facts_file)
CAPTIONS = [box["caption"] for box in FACTS["boxes"]]
SPOKEN_UNITS = [box["spoken_unit"] for box in FACTS["boxes"]]
PANEL, BATTERY = int(FACTS["inputs"]), int(FACTS["inputs"]) + 1
ROAD = ["100", "5", "5", "12", "3", "50"]
ROAD_PANEL, ROAD_BATTERY = "188.5", "333.333333333333"
# The road example with a decimal comma in Working Time/day, which reads 1.
COMMA = ["100", "1,5", "5", "12", "3", "50"]
COMMA_PANEL, COMMA_BATTERY = "37.7", "66.6666666666667"

# One line of Orca's speech: what it says of objects and its messages, or the
# echo of a key ("tab ", then a blank before the voice).
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'( \{| voice=[\w-]+\{|\{)", re.DOTALL)
QUIET = 0.6     # seconds without a new line that end a step
SKIPPED = 77    # CTest's skip
PATIENCE = 15   # seconds a step may take to say its lines

# Qt takes the selection from a box that the focus leaves, and Orca says so.
# Known and left: telling it apart from a real unselection would need Qt's
# line edit to keep the selection it shows no longer.
UNSELECTED = "Text unselected"


GROUPS = [box["group"] for box in FACTS["boxes"]]


def box(index, text="", came_from=None):
    """A box taking the focus: the name of its section's frame as the focus
    comes into it from a stop outside (came_from: that stop's index, None for
    where am I), caption and role, the figure once, the unit."""
    group = GROUPS[index]
    entering = came_from is not None and (came_from >= len(GROUPS) or GROUPS[came_from] != group)
    return ([f"{group} panel"] if entering else []) + [f"{CAPTIONS[index]} text"] + \
        ([f"{text} selected"] if text else []) + [SPOKEN_UNITS[index]]


def left_filled(lines):
    return [UNSELECTED] + lines


OK = ["OK push button"]
CLEAR = ["Clear push button"]
BANNER = [f"{FACTS['banner']} image"]
STOPS_EMPTY = [box(i) for i in range(len(CAPTIONS))] + [OK, CLEAR, BANNER]
OUTSIDE = len(CAPTIONS)  # a stop outside every box: OK, Clear, the banner, the window


def stop(index, came_from):
    """What a stop of the empty window says as the focus comes from another."""
    return box(index, came_from=came_from) if index < len(CAPTIONS) else STOPS_EMPTY[index]
STOP_NAMES = CAPTIONS + ["OK", "Clear", "the banner"]
# The name the program goes by on the accessibility bus, which Orca logs
# for every key it hears.
PROGRAM = "[application | Quilora]"


def normal(line):
    """A line as compared: lines of a message joined by blanks (the log
    indents them), without a closing full stop."""
    line = " ".join(part.strip() for part in line.strip().split("\n"))
    return line[:-1] if line.endswith(".") else line


class Orca:
    """Orca's debug log, read as it grows."""

    def __init__(self, path):
        self.path = path
        self.read = 0

    def text(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as log:
                return log.read()
        except FileNotFoundError:
            return ""

    def lines(self):
        return [m.group(1) for m in SPOKEN.finditer(self.text()) if m.group(2) != " {"]

    def wait_for_start(self, pid):
        deadline = time.monotonic() + 60
        while not any(normal(line) == "Screen reader on" for line in self.lines()):
            gone = not os.path.exists(f"/proc/{pid}")
            if gone or time.monotonic() > deadline:
                with open(os.environ["ORCA_OUT"], encoding="utf-8", errors="replace") as out:
                    said = out.read()
                others = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                                        capture_output=True, text=True).stdout.split()
                if gone and others:
                    # Another Orca of this user started meanwhile: Orca runs once per user.
                    print(f"skipped: Orca would not start beside Orca {' '.join(others)}:\n{said}")
                    sys.exit(SKIPPED)
                raise SystemExit("Orca did not start: no 'Screen reader on' in its log. "
                                 "It wrote:\n" + said)
            time.sleep(0.2)
        self.read = len(self.lines())

    def said(self, expected):
        """The lines said since the last call, once they end with the
        expected ones and then nothing more comes for a moment (or the
        patience runs out)."""
        deadline = time.monotonic() + PATIENCE
        count, since = -1, time.monotonic()
        while time.monotonic() < deadline:
            time.sleep(0.1)
            lines = self.lines()
            if len(lines) != count:
                count, since = len(lines), time.monotonic()
                continue
            new = [normal(line) for line in lines[self.read:]]
            arrived = not expected or new[-len(expected):] == expected
            if arrived and time.monotonic() - since >= QUIET:
                break
        lines = self.lines()
        new, self.read = lines[self.read:], len(lines)
        return [normal(line) for line in new]


def keys(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "80", *names], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "60", text], check=True)


def main(executable, transcript_path=None):
    orca = Orca(os.environ["ORCA_LOG"])
    orca.wait_for_start(int(os.environ["ORCA_PID"]))
    env = dict(os.environ)
    env.pop("QT_QPA_PLATFORM", None)
    app = subprocess.Popen([executable], env=env)
    transcript, failures = [], []

    def step(what, action, expected):
        if action:
            action()
        said = orca.said(expected)
        if action and expected and not said:
            # Nothing at all came of the key: on a busy machine Qt's call to
            # the accessibility bus about it can time out (keyEventError
            # NoReply) and the key is lost. Pressed once more, and said so.
            print(f"orca_speech: {what}: no speech within {PATIENCE} s; pressing again",
                  file=sys.stderr)
            transcript.append(f"{what}: (silence; pressed again)")
            action()
            said = orca.said(expected)
        transcript.append(f"{what}: " + (" | ".join(said) if said else "(silence)"))
        if said != expected:
            failures.append(f"{what}:\n    expected {expected}\n    Orca said {said}")

    try:
        step("start", None, [f"{FACTS['title']} frame"] + box(0, came_from=OUTSIDE))
        # Every stop of the empty window, forwards round to the first box and back.
        order = list(range(1, len(STOPS_EMPTY))) + [0]
        for before, i in zip([0] + order, order):
            step(f"Tab to {STOP_NAMES[i]}", lambda: keys("Tab"), stop(i, before))
        back = list(reversed(order[:-1])) + [0]
        for before, i in zip([0] + back, back):
            step(f"Shift+Tab to {STOP_NAMES[i]}", lambda: keys("shift+Tab"), stop(i, before))
        step("where am I on the empty Total Power", lambda: keys("KP_Enter"), box(0))

        def type_inputs(figures):
            """Typed into the empty boxes from the first; each box is left by
            Tab, on to OK."""
            for i, figure in enumerate(figures):
                step(f"type {figure}", lambda: type_text(figure), [])
                step(f"Tab to {STOP_NAMES[i + 1]}", lambda: keys("Tab"), box(i + 1, came_from=i))
            step("Tab to Battery Capacity", lambda: keys("Tab"), box(BATTERY, came_from=PANEL))
            step("Tab to OK", lambda: keys("Tab"), OK)

        def results(panel, battery):
            """The results, told while the focus stays on OK."""
            return [f"notification {CAPTIONS[PANEL]} {panel} {FACTS['boxes'][PANEL]['unit']}, "
                    f"{CAPTIONS[BATTERY]} {battery} {FACTS['boxes'][BATTERY]['unit']}"]

        # The road example.
        type_inputs(ROAD)
        step("Enter on OK", lambda: keys("Return"), results(ROAD_PANEL, ROAD_BATTERY))
        # Back over the results and the inputs, each with its figure.
        filled = ROAD + [ROAD_PANEL, ROAD_BATTERY]
        step("Shift+Tab to Battery Capacity", lambda: keys("shift+Tab"),
             box(BATTERY, ROAD_BATTERY, came_from=OUTSIDE))
        step("where am I on Battery Capacity", lambda: keys("KP_Enter"), box(BATTERY, ROAD_BATTERY))
        for i in reversed(range(BATTERY)):
            step(f"Shift+Tab to {STOP_NAMES[i]}", lambda: keys("shift+Tab"),
                 left_filled(box(i, filled[i], came_from=i + 1)))
        step("where am I on Total Power", lambda: keys("KP_Enter"), box(0, ROAD[0]))
        step("title", lambda: keys("Insert+KP_Enter"), [FACTS["title"]])

        # Clear, then every box is heard empty.
        step("Shift+Tab to the banner", lambda: keys("shift+Tab"), left_filled(BANNER))
        step("where am I on the banner", lambda: keys("KP_Enter"), BANNER)
        step("Shift+Tab to Clear", lambda: keys("shift+Tab"), CLEAR)
        step("Enter on Clear", lambda: keys("Return"), [])
        for i in reversed(range(BATTERY + 2)):
            step(f"Shift+Tab to {STOP_NAMES[i]}", lambda: keys("shift+Tab"), stop(i, i + 1))
        for i in range(1, BATTERY + 2):
            step(f"Tab to {STOP_NAMES[i]}", lambda: keys("Tab"), stop(i, i - 1))

        # OK with every box empty: the report, and back to OK when it closes.
        report = [f"alert {FACTS['fault_title']}", normal(FACTS["empty_report"])] + OK
        step("Enter on OK, every box empty", lambda: keys("Return"), report)
        step("Enter on the report's OK", lambda: keys("Return"), [f"{FACTS['title']} frame"] + OK)

        # "1,000" in Total Power, which reads 1: the report says so, after the fault's words.
        step("Tab to Clear", lambda: keys("Tab"), CLEAR)
        step("Tab to the banner", lambda: keys("Tab"), BANNER)
        step(f"Tab to {STOP_NAMES[0]}", lambda: keys("Tab"), box(0, came_from=OUTSIDE))
        step("type 1,000", lambda: type_text("1,000"), [])
        # Typed, not selected: nothing to unselect on the way out.
        step("Shift+Tab to the banner", lambda: keys("shift+Tab"), BANNER)
        step("Shift+Tab to Clear", lambda: keys("shift+Tab"), CLEAR)
        step("Shift+Tab to OK", lambda: keys("shift+Tab"), OK)
        if f"{CAPTIONS[0]} holds 1,000 and was read as 1" not in FACTS["grouped_report"]:
            failures.append(f"the report does not name {CAPTIONS[0]}: {FACTS['grouped_report']!r}")
        grouped = [f"alert {FACTS['fault_title']}", normal(FACTS["grouped_report"])] + OK
        step("Enter on OK, 1,000 in Total Power", lambda: keys("Return"), grouped)
        step("Enter on that report's OK", lambda: keys("Return"), [f"{FACTS['title']} frame"] + OK)

        # The road example with "1,5" in Working Time/day: nothing fails, and
        # the results as read come first, then the report that says why they
        # may not be what was meant.
        step("Tab to Clear", lambda: keys("Tab"), CLEAR)
        step("Enter on Clear", lambda: keys("Return"), [])
        step("Tab to the banner", lambda: keys("Tab"), BANNER)
        step(f"Tab to {STOP_NAMES[0]}", lambda: keys("Tab"), box(0, came_from=OUTSIDE))
        type_inputs(COMMA)
        if not FACTS["comma_report"].startswith(f"{CAPTIONS[1]} holds 1,5 and was read as 1:"):
            failures.append(f"the report does not name {CAPTIONS[1]}: {FACTS['comma_report']!r}")
        told = results(COMMA_PANEL, COMMA_BATTERY) + \
            [f"alert {FACTS['fault_title']}", normal(FACTS["comma_report"])] + OK
        step("Enter on OK, 1,5 in Working Time/day", lambda: keys("Return"), told)
        step("Enter on that report's OK", lambda: keys("Return"), [f"{FACTS['title']} frame"] + OK)
        if PROGRAM not in orca.text():
            failures.append(f"Orca's log never names the program {PROGRAM}")
    finally:
        app.terminate()
        app.wait(10)
        text = "\n".join(transcript) + "\n"
        print(text, end="")
        if transcript_path:
            with open(transcript_path, "w", encoding="utf-8") as out:
                out.write(text)
    if failures:
        print("\nFAIL what Orca said differs:\n" + "\n".join(failures), file=sys.stderr)
        sys.exit(1)
    print(f"Orca said what each of the {len(transcript)} steps must say, and knew the program as {PROGRAM}")


if __name__ == "__main__":
    main(*sys.argv[1:3])
