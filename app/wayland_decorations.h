// Who draws the title bar on Wayland, and with what.
#pragma once

#include "app/display_check.h"

namespace app {

// The client buffer integration that knows shared memory only (the
// program's own module, app/shm_buffer_integration.h).
inline constexpr const char* kShmBufferIntegration = "quilora-shm";
inline constexpr const char* kShmBufferIntegrationEntry = "quilora_register_shm_buffer_integration";

// When Qt will open its window on a Wayland compositor: where the compositor
// draws title bars itself (it offers xdg-decoration: KDE, Sway and other
// wlroots desktops), leaves the title bar to it; everywhere, has Qt take the
// shared-memory buffer integration instead of its GL one, which loads Mesa's
// EGL, its GL driver and LLVM only to learn whether Qt may draw its own
// title bar (GNOME, Weston). The window draws with the CPU either way. Call
// before the QApplication is made; choices made in the environment are kept.
void ChooseWaylandTitleBar(const DisplayCheck& check);

}  // namespace app
