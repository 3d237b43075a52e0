// A draggable label's outline following the mouse; the label itself stays
// where it is, as the original program's did.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>

#include "form/controls.h"

namespace win32ui {

class ScrollView;

class LabelDrag {
 public:
  // The outline is drawn in the form's coordinates wherever `view` is scrolled.
  explicit LabelDrag(const ScrollView& view) : view_(view) {}

  // From a press at `at` in the form: the front-most label there decides.
  void Begin(HWND window, const std::array<RECT, form::kControlCount>& pixels, POINT at);
  void Move(POINT at);
  // Takes the outline away.
  void End();
  // Forgets it without drawing (the form is drawn anew).
  void Forget() { drag_.reset(); }
  bool active() const { return drag_.has_value(); }

 private:
  void DrawOutline(std::initializer_list<RECT> outlines) const;

  const ScrollView& view_;
  HWND window_ = nullptr;
  struct Drag {
    SIZE size;     // the label's
    POINT grip;    // the pointer's offset from the label's corner
    RECT outline;  // where the outline is drawn now
  };
  std::optional<Drag> drag_;
};

}  // namespace win32ui
