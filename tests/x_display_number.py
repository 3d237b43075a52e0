"""An X display number of one's own, for the tests' fake and relaying servers.

take_x_display() holds every way to reach a display number that nobody held
(its lock file, its socket in /tmp/.X11-unix, its abstract socket and its TCP
port), so that no X server can start on it meanwhile; removing() takes away
the files made, however the server ends.
"""
import contextlib
import os
import random
import socket
import sys


def take_x_display():
    """Binds every socket of a free X display number; returns (n, sockets, files)."""
    os.makedirs("/tmp/.X11-unix", mode=0o1777, exist_ok=True)
    numbers = list(range(1000, 30000))
    random.shuffle(numbers)
    for n in numbers:
        lock = f"/tmp/.X{n}-lock"
        try:
            fd = os.open(lock, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o444)
        except FileExistsError:
            continue
        os.write(fd, b"%10d\n" % os.getpid())
        os.close(fd)
        held = []
        path = f"/tmp/.X11-unix/X{n}"
        try:
            abstract = socket.socket(socket.AF_UNIX)
            held.append(abstract)
            abstract.bind("\0" + path)
            named = socket.socket(socket.AF_UNIX)
            held.append(named)
            named.bind(path)
            try:
                port = socket.socket(socket.AF_INET)
                held.append(port)
                port.bind(("127.0.0.1", 6000 + n))
            except OSError:
                os.unlink(path)
                raise
        except OSError:
            for s in held:
                s.close()
            os.unlink(lock)
            continue
        return n, held, [lock, path]
    sys.exit("no free X display number")


@contextlib.contextmanager
def removing(paths):
    """Removes the files in paths (those still there) on the way out."""
    try:
        yield
    finally:
        for path in paths:
            with contextlib.suppress(OSError):
                os.unlink(path)
