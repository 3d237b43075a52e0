// The Win32 builder sees the description and itself, not the Qt builder nor
// the Linux program's entry.
#include "form/commands.h"
#include "win32/form1.h"

#if __has_include("qt/form1.h") || __has_include("assets/assets.h") || \
                                                 __has_include("app/display_check.h")
#error "the Win32 builder reaches the Qt builder's or the program's headers"
#endif
#include "leaves.h"
