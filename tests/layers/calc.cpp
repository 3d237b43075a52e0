// The calculation sees its own header and none of the layers above it.
#include "calc/sizing.h"

#if __has_include("form/controls.h") ||                                           \
                  __has_include("qt/form1.h") ||                                  \
                                __has_include("win32/form1.h") ||                 \
                                              __has_include("assets/assets.h") || \
                                                            __has_include("app/display_check.h")
#error "the calculation reaches a header of a layer above it"
#endif
#include "leaves.h"
