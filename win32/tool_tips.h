// The result boxes' tooltips, which tell what OK found, shown while the
// pointer rests on a box; an empty text shows none.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <array>
#include <string_view>

namespace win32ui {

class ResultToolTips {
 public:
  ResultToolTips(HINSTANCE instance, HWND form, std::array<HWND, 2> results)
      : instance_(instance), form_(form), results_(results) {}

  // The tooltip of one of the result boxes. Made with the first text, which
  // comes with the first OK; where the system cannot make the tooltips the
  // boxes have none, and show their whole results themselves.
  void Set(HWND box, std::string_view utf8);

 private:
  bool Make();

  HINSTANCE instance_;
  HWND form_;
  std::array<HWND, 2> results_;
  HWND tips_ = nullptr;  // owned by the form, destroyed with it
};

}  // namespace win32ui
