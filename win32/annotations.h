// The names that screen readers read for windows that cannot tell them
// themselves: each box's caption and unit (the captions are painted, not
// windows) and the banner's name; the live region's politeness; and the words
// of a report as they are to be heard.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <array>
#include <string_view>

#include "form/boxes.h"
#include "win32/handles.h"

struct IAccPropServices;

namespace win32ui {

class ReaderAnnotations {
 public:
  ReaderAnnotations();
  ~ReaderAnnotations();
  ReaderAnnotations(const ReaderAnnotations&) = delete;
  ReaderAnnotations& operator=(const ReaderAnnotations&) = delete;

  // Made when a screen reader first asks, so that COM and oleacc cost
  // nothing at start, where most users have no screen reader. Where COM or
  // the annotation service is missing, the boxes go unnamed: a reader still
  // reads their texts. `liveRegion` is read politely, after what is being
  // said.
  void Make(const std::array<HWND, form::kBoxes.size()>& boxes, HWND banner, HWND liveRegion);

  // Screen readers read `window` as `utf8` instead of its own text, once
  // Make has made the annotations (no reader has asked before: nothing to
  // do), until Forget. A window that goes must be forgotten first: its
  // handle may come back as another's.
  void Name(HWND window, std::string_view utf8);
  void Forget(HWND window);

 private:
  bool tried_ = false;
  bool comStarted_ = false;
  HMODULE ole32_ = nullptr;  // stays loaded: COM's own DLLs use it to the end
  ComPtr<IAccPropServices> services_;
};

}  // namespace win32ui
