// Noticing, while the window is up, that the display's server has stopped.
#pragma once

#include <string>

namespace app {

// The process that serves the display at the other end of the connected
// socket `fd` (the one that listens for its clients), or 0 when that cannot
// be known: a TCP display, a server in another PID namespace.
int DisplayServerOf(int fd);

// Should the process `server` be stopped (SIGSTOP, Ctrl+Z in its terminal)
// for as long as a display is given to answer, the program says so in one
// line naming `display` ("the display \":5\"") and ends with status 1: a
// stopped server shows nothing and passes on no close, and Qt waits for it
// without end. A server that is slow but running is waited for however
// long it takes, and one stopped for less than the limit is forgiven; a
// server stopped under a debugger (traced) is left alone, as it is
// stopped on purpose. Nothing happens when `server` is 0. Watched from a
// thread of its own, which looks at the server's state twice a second.
void EndIfDisplayServerStops(int server, std::string display);

}  // namespace app
