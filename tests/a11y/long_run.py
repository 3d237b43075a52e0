#!/usr/bin/python3
"""A long session through AT-SPI: rounds of typing, OK and Clear with generated
texts (a 1 MiB text among them, empty boxes, faulting inputs), every result
checked against calc's own Calculate, and the program's memory watched.

The rounds can be shared out between several sessions, each with its own
program and display (SHARD K of N runs the K-th of N equal stretches of
rounds): every round's texts are drawn from one seeded sequence, so the N
sessions together type exactly what one session of all the rounds types.

Usage: long_run.py PATH/TO/quilora PATH/TO/calc_oracle [ROUNDS [K/N]]"""
import random
import subprocess
import sys
import time

from quilora_atspi import BATTERY, CAPTIONS, INPUTS, PANEL, Quilora, check, wait_for

KIND_LINES = {"DivisionByZero": "Division by zero.", "InvalidOperation": "Invalid operation.",
              "Overflow": "Overflow."}
MEMORY_SLACK_KIB = 2048
MIB = 1 << 20
PENDING = "(waiting for OK)"


class Oracle:
    def __init__(self, path):
        self.p = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def calculate(self, texts):
        line = " ".join(t.encode().hex() or "-" for t in texts)
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()
        panel, battery, fault, misread = self.p.stdout.readline().split()
        none = lambda s: None if s == "-" else s  # noqa: E731
        misread = None if misread == "-" else bytes.fromhex(misread).decode()
        return none(panel), none(battery), none(fault), misread

    def close(self):
        self.p.stdin.close()
        self.p.wait()


def generated_text(rng):
    kind = rng.randrange(40)
    if kind < 3:
        return ""
    if kind < 4:
        return "0"
    if kind < 30:
        return rng.choice(["", "-"]) + str(round(rng.uniform(0, 500), rng.randrange(4)))
    if kind < 33:
        return f"{rng.randint(1, 9)}.{rng.randint(0, 99)}{rng.choice('eEdD')}{rng.randint(-330, 330)}"
    return rng.choice(["12 V", " 2 45 7", "1,000", "abc", "inf", "nan", "&H10", "0x10",
                       "\u0661\u0662", "\u00bd", "12\u00a0000", "- 5", "50%", "1e400", "1e-400",
                       "4.9e-324", "1.7976931348623157e308", "\t7\t"])


def huge_text(rng):
    """About 1 MiB: leading blanks before a number, or a number too long for a double."""
    if rng.randrange(2):
        return " " * (MIB - 3) + str(rng.randint(100, 999))
    return "9" * MIB


def round_texts(rng, round_no):
    """The texts of each OK press of a round: every seventh round presses twice."""
    presses = []
    for ok_press in range(2 if round_no % 7 == 0 else 1):
        texts = [generated_text(rng) for _ in range(INPUTS)]
        if round_no % 100 == 5 and ok_press == 0:
            texts[rng.randrange(INPUTS)] = huge_text(rng)
        presses.append(texts)
    return presses


def shard_rounds(rounds, shard):
    """The first and last round of shard "K/N" of rounds 1..rounds."""
    k, n = (int(x) for x in shard.split("/"))
    if not 1 <= k <= n or n > rounds:
        raise SystemExit(f"long_run.py: no shard {shard} of {rounds} rounds")
    return (k - 1) * rounds // n + 1, k * rounds // n


def main(executable, oracle_path, rounds, shard="1/1"):
    first, last = shard_rounds(rounds, shard)
    rng = random.Random(20261222)
    # The rounds before this shard's, drawn and dropped, so that its texts are
    # those that one session of every round would type.
    for round_no in range(1, first):
        round_texts(rng, round_no)
    oracle = Oracle(oracle_path)
    q = Quilora(executable)
    shown = ["", ""]  # what Text7 and Text8 should hold
    faults = misreads = huge = 0
    rss_after_ten = None
    started = time.monotonic()
    try:
        for round_no in range(first, last + 1):
            for texts in round_texts(rng, round_no):
                huge += sum(len(t) >= MIB - 3 for t in texts)
                for i, t in enumerate(texts):
                    q.set_text(i, t)
                panel, battery, fault, misread = oracle.calculate(texts)
                # OK always rewrites the panel box, so a change there shows that
                # the press has been handled.
                q.set_text(PANEL, PENDING)
                q.press_ok()
                wait_for("OK to be handled", lambda: q.text(PANEL) != PENDING)
                if fault or misread:
                    faults += 1 if fault else 0
                    misreads += 1 if misread else 0
                    report = wait_for("the report", q.find_report)
                    message = q.report_text(report)
                    if fault:
                        check(message.startswith(KIND_LINES[fault]),
                              f"round {round_no}: report {message!r} for {fault}")
                    if misread:
                        check(all(line in message for line in misread.split("\n")),
                              f"round {round_no}: report {message!r} without {misread!r}")
                    q.dismiss(report)
                shown = [panel if panel is not None else "0",
                         battery if battery is not None else shown[1]]
                got = [q.text(PANEL), q.text(BATTERY)]
                check(got == shown, f"round {round_no}: boxes show {got}, expected {shown} "
                                    f"for {[t[:40] for t in texts]}")
            q.press_clear()
            shown = ["", ""]
            # The panel box is never empty after OK, so all empty means Clear ran.
            wait_for(f"Clear in round {round_no}", lambda: all(q.text(i) == "" for i in range(len(CAPTIONS))))
            check(q.alive(), f"round {round_no}: quilora exited")
            if round_no == first + 9:
                rss_after_ten = q.rss_kib()
            if round_no % 100 == 0:
                print(f"round {round_no}: resident memory {q.rss_kib()} KiB", flush=True)
        rss_end = q.rss_kib()
    finally:
        q.close()
        oracle.close()
    elapsed = time.monotonic() - started
    growth = rss_end - rss_after_ten
    print(f"rounds {first} to {last} of {rounds} in {elapsed:.1f} s: {faults} fault reports, {misreads} with misread boxes, "
          f"{huge} texts of 1 MiB; "
          f"resident memory {rss_after_ten} KiB after 10 rounds, {rss_end} KiB at the end "
          f"({growth:+d} KiB, limit +{MEMORY_SLACK_KIB} KiB)")
    check(growth <= MEMORY_SLACK_KIB, "resident memory grew too much")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 1000, *sys.argv[4:5])
