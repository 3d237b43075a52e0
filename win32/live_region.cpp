#include "live_region.h"

#include "win32/utf.h"

namespace win32ui {

HWND CreateLiveRegion(HWND form, int id, HINSTANCE instance) {
  // Visible, for readers skip hidden windows, but of no size: nothing of the
  // window changes.
  return CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0, 0,
                         0, form, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance,
                         nullptr);
}

void Announce(HWND region, std::string_view utf8) {
  SetText(region, utf8);
  // Readers that follow live regions (Windows 8 and later; Narrator) speak
  // the region's new name, politely (its annotation); Windows 7 ignores it.
  if (!utf8.empty()) {
    NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, region, OBJID_CLIENT, CHILDID_SELF);
  }
}

}  // namespace win32ui
