#!/usr/bin/env python3
"""A display server that misbehaves, for the display check's tests.

    fake_display.py x11|tcp|wayland MODE [RUNTIME_DIR]

Takes a display of its own and prints its name on the first line of
standard output once it listens: for x11 ":N" and for tcp "127.0.0.1:N",
where N is an X display number that nobody held (its lock file, its socket
in /tmp/.X11-unix, its abstract socket and its TCP port are all taken
here, so that no X server can start on it meanwhile); for wayland a socket
"fake-wayland-PID" in RUNTIME_DIR. Then it serves every client by MODE until
SIGTERM, which removes what it made:
  silent    accepts and says nothing
  half      sends the first bytes of a reply and then nothing
  garbage   answers what an HTTP server would
  closes    accepts and hangs up at once
  refuses   (X11) refuses the connection with a reason full of escape codes
  wrong     sends a well-framed message that means nothing: (X11) a setup
            too short to hold one, (Wayland) an event wl_display does not have
"""
import os
import select
import signal
import socket
import struct
import sys

# The module beside this script, with no bytecode cache left in the checkout.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x_display_number import removing, take_x_display  # noqa: E402

REFUSAL = b"\x1b[2J\x1b[31mFAKE\nroot@host:~# \x07\x9b"
HTTP = b"HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n"


def reply(kind, mode, client):
    """What the server says to a client that has connected."""
    if mode == "closes":
        client.close()
        return None
    if kind != "wayland":
        # The client's set-up request first: 12 bytes, then its authorisation.
        client.settimeout(2)
        try:
            client.recv(4096)
        except OSError:
            pass
    if mode == "half":
        return b"\x01\x00\x0b\x00" if kind != "wayland" else b"\x01\x00\x00\x00"
    if mode == "garbage":
        return HTTP
    if mode == "refuses":
        padded = REFUSAL + b"\0" * (-len(REFUSAL) % 4)
        return struct.pack("<BBHHH", 0, len(REFUSAL), 11, 0, len(padded) // 4) + padded
    if mode == "wrong" and kind == "wayland":
        return struct.pack("<IHH", 1, 9, 8)
    if mode == "wrong":
        return struct.pack("<BBHHH", 1, 0, 11, 0, 0)
    return b""


def main():
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    kind, mode = sys.argv[1], sys.argv[2]
    cleanup = []
    if kind == "wayland":
        path = os.path.join(sys.argv[3], f"fake-wayland-{os.getpid()}")
        listener = socket.socket(socket.AF_UNIX)
        listener.bind(path)
        listeners = [listener]
        cleanup.append(path)
        name = os.path.basename(path)
    else:
        n, listeners, cleanup = take_x_display()
        name = f"127.0.0.1:{n}" if kind == "tcp" else f":{n}"
    with removing(cleanup):
        for s in listeners:
            s.listen(16)
        print(name, flush=True)
        clients = []
        while True:
            ready, _, _ = select.select(listeners, [], [])
            for s in ready:
                client, _ = s.accept()
                said = reply(kind, mode, client)
                if said is not None:
                    client.sendall(said)
                    clients.append(client)  # kept open, saying nothing more


if __name__ == "__main__":
    main()
