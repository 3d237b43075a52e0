// The calculation sees its own header and none of the layers above it.
#include "calc/sizing.h"

#if __has_include("form/controls.h") ||                                           \
                  __has_include("qt/form1.h") ||                                  \
                                __has_include("win32/form1.h") ||                 \
                                              __has_include("assets/assets.h") || \
                                                            __has_include("app/display_check.h")
#error "the calculation reaches a header of a layer above it"
#endif
#if __has_include("web/page_api.h")
#error "a layer reaches the page builder's header"
#endif
#if __has_include("qt64_wayland_workaround/title_bar.h")
#error "a layer reaches the Qt 6.4 Wayland workaround"
#endif
