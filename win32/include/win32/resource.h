// Resource ids shared by the resource script and the code.
#pragma once

// The banner, decoded, for ordinary screens and for twice their density.
#define QUILORA_BANNER_1X 201
#define QUILORA_BANNER_2X 202

#ifndef RC_INVOKED
namespace win32ui {
// The icon group's name in app/quilora.rc.in.
inline constexpr wchar_t kIconName[] = L"IDI_ICON1";
}  // namespace win32ui
#endif
