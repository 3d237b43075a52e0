"""Checks that an executable imports nothing but the functions of a list.

    check_imports.py OBJDUMP EXE LIST

OBJDUMP is MinGW's objdump; LIST holds a "DLL function" pair a line (# starts
a comment). DLL names compare without regard to case, as Windows loads them.
Prints each import missing from the list and fails if there is any.
"""
import subprocess
import sys


def imports(objdump, exe):
    dump = subprocess.run([objdump, "-p", exe], check=True, capture_output=True, text=True).stdout
    found, dll = set(), None
    for line in dump.splitlines():
        words = line.split()
        if line.strip().startswith("DLL Name:"):
            dll = words[2].lower()
        elif dll and len(words) == 3 and all(c in "0123456789abcdef" for c in words[0]):
            found.add((dll, words[2]))
    return found


def allowed(path):
    pairs = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].split()
            if line:
                pairs.add((line[0].lower(), line[1]))
    return pairs


def main():
    objdump, exe, listed = sys.argv[1:]
    found = imports(objdump, exe)
    if not found:
        sys.exit(f"{exe}: no imports read; is {objdump} MinGW's objdump?")
    missing = sorted(found - allowed(listed))
    for dll, name in missing:
        print(f"{exe} imports {name} from {dll}, which is not in {listed}", file=sys.stderr)
    if missing:
        sys.exit(1)
    print(f"{exe}: its {len(found)} imports are all in {listed}")


main()
