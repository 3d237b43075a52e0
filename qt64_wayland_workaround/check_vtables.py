#!/usr/bin/env python3
"""Checks the hand-declared classes of Qt's Wayland client library against
the installed library, slot by slot of their vtables.

    check_vtables.py LIBRARY PROBE [DERIVED_LIBRARY]

PROBE is a module built from the declarations alone (vtable_probe.cpp):
a class derived from each declared class, overriding only what the
declarations make pure. Each vtable of the probe must be as long as the
library's vtable of the class it derives from, and slot by slot hold the
same function: the library's own one where the probe inherits it and the
library exports it (the same symbol, so the same name and parameters), an
inherited one where the library has a default it exports no name for (Qt
defines those inline), a destructor where the library has one (or nothing,
as an abstract class may), and the probe's own function where the library's
slot is pure. A virtual function left out or added fails it, and one moved
past a pure one or an exported one, or declared with other parameters than
an exported one.

The library's vtable names neither its pure functions nor the defaults it
defines inline, so two of those swapped would pass the above. DERIVED_LIBRARY
(Qt's EGL buffer integration, libQt6WaylandEglClientHwIntegration.so.6)
exports a class derived from the integration that overrides every slot, and
so names each: slot by slot, the probe's function must have the name,
parameters and constness of that class's.
Reads the files with readelf and c++filt.
"""
import re
import subprocess
import sys

# The declared classes, and the probe's class derived from each.
CLASSES = {
    "_ZTVN15QtWaylandClient31QWaylandClientBufferIntegrationE": "_ZTV16ProbeIntegration",
    "_ZTVN15QtWaylandClient37QWaylandClientBufferIntegrationPluginE": "_ZTV11ProbePlugin",
}
PROBE_CLASSES = ("ProbeIntegration::", "ProbePlugin::")
# A class of Qt's own derived from a declared class, in DERIVED_LIBRARY.
DERIVED = {
    "_ZTVN15QtWaylandClient31QWaylandClientBufferIntegrationE":
    "_ZTVN15QtWaylandClient34QWaylandEglClientBufferIntegrationE",
}
POINTER = 8
NOTHING = "(nothing)"


def readelf(*args):
    return subprocess.run(["readelf", "-W", *args], check=True, capture_output=True,
                          text=True).stdout


def symbols(path):
    """Name -> (address, size), and address -> function name, of every symbol."""
    by_name, functions = {}, {}
    for line in readelf("-s", path).splitlines():
        fields = line.split()
        if len(fields) < 8 or not fields[0][:-1].isdigit():
            continue
        value, size, kind, name = int(fields[1], 16), fields[2], fields[3], fields[7]
        name = name.split("@")[0]
        size = int(size, 16) if size.startswith("0x") else int(size)
        if kind == "OBJECT":
            by_name[name] = (value, size)
        elif kind == "FUNC" and value:
            functions.setdefault(value, name)
    return by_name, functions


def slots(path):
    """Address -> the symbol a relocation puts there."""
    by_name, functions = symbols(path)
    placed = {}
    pattern = re.compile(r"^([0-9a-f]+)\s+[0-9a-f]+\s+(\S+)\s*(.*)$")
    for line in readelf("-r", path).splitlines():
        match = pattern.match(line.strip())
        if not match:
            continue
        offset, kind, rest = int(match.group(1), 16), match.group(2), match.group(3).split()
        if kind.endswith("_RELATIVE"):
            placed[offset] = functions.get(int(rest[-1], 16), hex(int(rest[-1], 16)))
        elif kind.endswith(("_64", "_ABS64", "_GLOB_DAT")) and len(rest) >= 2:
            placed[offset] = rest[1].split("@")[0]
    return by_name, placed


def demangled(names):
    out = subprocess.run(["c++filt"], input="\n".join(names), check=True, capture_output=True,
                         text=True).stdout.splitlines()
    return dict(zip(names, out))


def table(path, vtable):
    by_name, placed = slots(path)
    if vtable not in by_name:
        sys.exit(f"{path} has no {vtable}")
    address, size = by_name[vtable]
    # The offset to the top and the type's information come first.
    return size, [placed.get(address + at, NOTHING) for at in range(2 * POINTER, size, POINTER)]


def unqualified(function):
    """isValid() const, of QtWaylandClient::QWaylandClientBufferIntegration::isValid() const;
    every destructor is one."""
    head, paren, rest = function.partition("(")
    name = head.rsplit("::", 1)[-1]
    return "~" if name.startswith("~") else name + paren + rest


def main():
    library, probe = sys.argv[1], sys.argv[2]
    derived_library = sys.argv[3] if len(sys.argv) > 3 else None
    failures = 0
    for declared, derived in CLASSES.items():
        size, theirs = table(library, declared)
        probe_size, ours = table(probe, derived)
        names = demangled(theirs + ours + [declared])
        print(f"{names[declared]}: {size} bytes in the library, {probe_size} as declared")
        if size != probe_size:
            print(f"FAIL the declared class's vtable is {probe_size} bytes, the library's {size}")
            failures += 1
        for slot, (their, our) in enumerate(zip(theirs, ours)):
            t, o = names[their], names[our]
            own = o.startswith(PROBE_CLASSES)
            if their == "__cxa_pure_virtual":
                good = own
            elif their == NOTHING or "::~" in t:
                # An abstract class's destructor slots may be left empty.
                good = "::~" in o
            elif their.startswith("0x"):
                # A default that the library defines inline and exports no
                # name for: one the probe inherits.
                good = not own and "::~" not in o
            else:
                good = their == our
            print(f"{'ok  ' if good else 'FAIL'} slot {slot}: library {t}; declared {o}")
            failures += not good
        if derived_library and declared in DERIVED:
            qt_size, qts = table(derived_library, DERIVED[declared])
            qt_names = demangled(qts)
            if qt_size != probe_size:
                print(f"FAIL the declared class's vtable is {probe_size} bytes, Qt's derived "
                      f"class's {qt_size}")
                failures += 1
            for slot, (qt, our) in enumerate(zip(qts, ours)):
                good = unqualified(qt_names[qt]) == unqualified(names[our])
                print(f"{'ok  ' if good else 'FAIL'} slot {slot}: Qt's derived class "
                      f"{qt_names[qt]}; declared {names[our]}")
                failures += not good
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
