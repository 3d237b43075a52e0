#!/usr/bin/python3
"""End to end through AT-SPI: name and unit of every box, the road example,
a fault report, and Clear. Usage: end_to_end.py PATH/TO/quilora"""
import sys

from quilora_atspi import BATTERY, CAPTIONS, FACTS, PANEL, SPOKEN_UNITS, Quilora, check, wait_for


def main(executable):
    q = Quilora(executable)
    try:
        for box, caption, unit in zip(q.boxes, CAPTIONS, SPOKEN_UNITS):
            check(box.name == caption, f"box named {box.name!r}")
            check(box.description == unit, f"{caption} described as {box.description!r}, not {unit!r}")

        for i, text in enumerate(["100", "5", "5", "12", "3", "50"]):
            q.set_text(i, text)
        q.press_ok()
        wait_for("the results", lambda: q.text(BATTERY) == "333.333333333333")
        check(q.text(PANEL) == "188.5", f"Vovov Panel shows {q.text(PANEL)!r}")
        print("road example: 188.5 W, 333.333333333333 AH")

        q.set_text(5, "")
        q.press_ok()
        report = wait_for("the fault report", q.find_report)
        message = q.report_text(report)
        check(report.name == FACTS["fault_title"], f"report titled {report.name!r}")
        check("Division by zero." in message and "Battery DOD must be a number other than 0." in message,
              f"report says {message!r}")
        q.dismiss(report)
        check(q.text(PANEL) == "188.5" and q.text(BATTERY) == "333.333333333333",
              f"after the report the results read {q.text(PANEL)!r}, {q.text(BATTERY)!r}")
        print("fault report:", message.replace("\n", " / "))

        q.press_clear()
        wait_for("every box empty", lambda: all(q.text(i) == "" for i in range(len(CAPTIONS))))
        check(q.alive(), "quilora exited")
        print("clear: all eight boxes empty")
    finally:
        q.close()


if __name__ == "__main__":
    main(sys.argv[1])
