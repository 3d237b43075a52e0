// The description sees the calculation and itself, no toolkit's builder.
#include "calc/sizing.h"
#include "form/commands.h"

#if __has_include("qt/form1.h") ||                                  \
                  __has_include("win32/form1.h") ||                 \
                                __has_include("assets/assets.h") || \
                                              __has_include("app/display_check.h")
#error "the description reaches a builder's or the program's header"
#endif
#include "leaves.h"
