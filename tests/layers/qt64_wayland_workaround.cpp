// The Qt 6.4 Wayland workaround sees Qt, libwayland and itself: none of the
// program's layers, and of itself only its include/ from outside.
#include "qt64_wayland_workaround/title_bar.h"

#if __has_include("calc/sizing.h") || __has_include("form/commands.h")
#error "the Qt 6.4 Wayland workaround reaches the calculation or the description"
#endif
#if __has_include("qt/form1.h") || __has_include("win32/form1.h")
#error "the Qt 6.4 Wayland workaround reaches a builder"
#endif
#if __has_include("assets/assets.h") || __has_include("app/display_check.h")
#error "the Qt 6.4 Wayland workaround reaches the program's headers"
#endif
#if __has_include("web/page_api.h")
#error "a layer reaches the page builder's header"
#endif
#if __has_include("qt_wayland_client.h") || __has_include("shm_buffer_integration.h")
#error "the Qt 6.4 Wayland workaround shows more than its include/"
#endif
