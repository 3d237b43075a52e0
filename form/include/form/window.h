// The window as a whole: its title, the size of its client area, its
// background, and the names it gives to what is not a control's text.
#pragma once

#include <string_view>

#include "form/control_description.h"
#include "form/sections.h"

// The maker's name and the year of its copyright come from the build
// (QUILORA_PUBLISHER and QUILORA_COPYRIGHT_YEAR in the top CMakeLists.txt).
#if !defined(QUILORA_PUBLISHER) || !defined(QUILORA_COPYRIGHT_YEAR)
#error "build through CMake, which defines QUILORA_PUBLISHER and QUILORA_COPYRIGHT_YEAR"
#endif

namespace form {

inline constexpr std::string_view kTitle = QUILORA_PUBLISHER;
inline constexpr int kClientWidthTwips = 8880;
// The client area ends a margin below the footer's last line.
inline constexpr int kClientHeightTwips = rows::kPhoneTop + 255 + 75;
// The window's own background.
inline constexpr Role kWindowBackground = Role::Window;
// What screen readers call the banner.
inline constexpr std::string_view kBannerName = "TORMEL VOVOV banner";
// The title of the message that reports a failed calculation.
inline constexpr std::string_view kFaultTitle = "Quilora";
// What OK writes into the panel box before calculating: the box keeps it when
// the panel formula fails.
inline constexpr int kPanelPlaceholder = 0;

}  // namespace form
