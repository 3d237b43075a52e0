#!/usr/bin/env python3
"""An X display that passes everything on to a real one, slowly when told.

    slow_display.py :M [HOLD [NAME]]

Takes an X display number of its own (x_display_number.py), prints ":N"
once it listens, and relays each client to the X server of display :M
(through its socket in /tmp/.X11-unix). After SIGUSR1 every byte the server
sends is held for HOLD seconds (5 unless given) before it is passed on, in
order; after SIGUSR2 bytes pass at once again (those held keep their time).
The relay itself keeps running all the while: a slow server, not a stopped
one. With NAME, the relay takes that process name (as /proc shows it, at
most 15 bytes). SIGTERM removes what it made and ends it.
"""
import collections
import ctypes
import os
import signal
import socket
import sys
import threading
import time

# The module beside this script, with no bytecode cache left in the checkout.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x_display_number import removing, take_x_display  # noqa: E402

hold = 0.0


def receive(source):
    """Bytes and the descriptors that came with them (shared memory is
    handed over that way); no bytes when the other end has closed."""
    try:
        data, fds, _, _ = socket.recv_fds(source, 65536, 16)
    except OSError:
        return b"", []
    return data, fds


def send(target, data, fds):
    sent = socket.send_fds(target, [data], fds) if fds else 0
    target.sendall(data[sent:])
    for fd in fds:
        os.close(fd)


def pass_on(source, target):
    """Client to server: at once."""
    try:
        while True:
            data, fds = receive(source)
            if not data:
                break
            send(target, data, fds)
    except OSError:
        pass
    for s in (source, target):
        try:
            s.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


def pass_on_held(source, target):
    """Server to client: each piece once it has been held for as long as
    `hold` was when it came."""
    pieces = collections.deque()
    ready = threading.Condition()

    def sender():
        while True:
            with ready:
                while not pieces:
                    ready.wait()
                due, data, fds = pieces.popleft()
            time.sleep(max(0.0, due - time.monotonic()))
            try:
                if not data:
                    target.shutdown(socket.SHUT_RDWR)
                    return
                send(target, data, fds)
            except OSError:
                return

    threading.Thread(target=sender, daemon=True).start()
    while True:
        data, fds = receive(source)
        with ready:
            pieces.append((time.monotonic() + hold, data, fds))
            ready.notify()
        if not data:
            return


def serve(client, real):
    server = socket.socket(socket.AF_UNIX)
    try:
        server.connect(real)
    except OSError:
        client.close()
        return
    threading.Thread(target=pass_on, args=(client, server), daemon=True).start()
    threading.Thread(target=pass_on_held, args=(server, client), daemon=True).start()


def main():
    real = "/tmp/.X11-unix/X" + sys.argv[1].lstrip(":").split(".")[0]
    slow = float(sys.argv[2]) if len(sys.argv) > 2 else 5.0
    if len(sys.argv) > 3:
        PR_SET_NAME = 15
        ctypes.CDLL(None).prctl(PR_SET_NAME, sys.argv[3].encode()[:15], 0, 0, 0)

    def set_hold(seconds):
        global hold
        hold = seconds

    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    signal.signal(signal.SIGUSR1, lambda *_: set_hold(slow))
    signal.signal(signal.SIGUSR2, lambda *_: set_hold(0.0))
    n, listeners, cleanup = take_x_display()
    with removing(cleanup):
        # The file socket only: the abstract one and the port stay held.
        listener = listeners[1]
        listener.listen(16)
        print(f":{n}", flush=True)
        while True:
            client, _ = listener.accept()
            serve(client, real)


if __name__ == "__main__":
    main()
