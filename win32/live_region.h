// What OK found, told to screen readers while the focus stays where it is:
// a live region, a static of no size (so that it shows nothing), whose text
// is what is told. Readers hear its text when told that the region changed.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string_view>

namespace win32ui {

// The form's live region, a child of `form` with the id `id`, not in the tab
// order; null where the system cannot make it.
HWND CreateLiveRegion(HWND form, int id, HINSTANCE instance);

// Makes `utf8` the region's text and tells screen readers that it changed;
// an empty text takes back the last one, unspoken, so that nothing outdated
// is found there.
void Announce(HWND region, std::string_view utf8);

}  // namespace win32ui
