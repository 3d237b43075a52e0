// Whether the program has a desktop to open its window on.
#pragma once

namespace app {

// The one line said when there is none.
inline constexpr const char* kNoDisplayMessage =
    "quilora: no display to open the window on; set DISPLAY or WAYLAND_DISPLAY, or run it in a "
    "desktop session";

// False on X11/Wayland systems when neither display is named and no Qt
// platform is chosen (QT_QPA_PLATFORM or -platform), where Qt would abort with
// a core dump instead. Elsewhere (Windows, macOS) always true.
bool HasDisplay(int argc, char** argv);

}  // namespace app
