// The Qt builder sees the description and itself, not the Win32 builder nor
// the program's entry.
#include "form/commands.h"
#include "qt/form1.h"

#if __has_include("win32/form1.h") ||                                   \
                  __has_include("win32/resource.h") ||                  \
                                __has_include("app/display_check.h") || \
                                              __has_include("qt64_wayland_workaround/title_bar.h")
#error "the Qt builder reaches the Win32 builder's or the program's headers"
#endif
#if __has_include("web/page_api.h")
#error "a layer reaches the page builder's header"
#endif
