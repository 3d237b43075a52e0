// The page's builder sees the description and itself, not the other
// builders nor the program's entry.
#include "form/commands.h"
#include "web/page_api.h"

#if __has_include("qt/form1.h") ||                                  \
                  __has_include("win32/form1.h") ||                 \
                                __has_include("assets/assets.h") || \
                                              __has_include("app/display_check.h")
#error "the page's builder reaches another builder's or the program's headers"
#endif
#if __has_include("qt64_wayland_workaround/title_bar.h")
#error "a layer reaches the Qt 6.4 Wayland workaround"
#endif
