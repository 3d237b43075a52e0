#include "painting.h"

#include "colours.h"
#include "fonts.h"
#include "win32/handles.h"

namespace win32ui {
namespace {

void PaintLabel(HDC dc, const PaintedForm& form, std::size_t row) {
  const form::ControlDescription& control = form::kControls[row];
  RECT at = form.pixels[row];
  if (control.fill) FillRect(dc, &at, RoleBrush(*control.fill));
  const Selection font(dc, form.fonts[row]);
  SetTextColor(dc, ForegroundOf(control));
  DrawTextW(dc, form.texts[row].c_str(), -1, &at, LabelFormat(control));
}

void PaintFrame(HDC dc, const PaintedForm& form, std::size_t row) {
  const OwnedBrush line(CreateSolidBrush(ForegroundOf(form::kControls[row])));
  // Without a brush of its own colour, the system's text colour stands in.
  FrameRect(dc, &form.pixels[row], line ? line.get() : GetSysColorBrush(COLOR_WINDOWTEXT));
}

}  // namespace

void PaintForm(HDC dc, const PaintedForm& form) {
  SetBkMode(dc, TRANSPARENT);
  // Back to front, so that each control covers those behind it.
  for (std::size_t row = form::kControlCount; row-- > 0;) {
    const form::Kind kind = form::kControls[row].kind;
    if (kind == form::Kind::Label) PaintLabel(dc, form, row);
    if (kind == form::Kind::Frame) PaintFrame(dc, form, row);
  }
}

}  // namespace win32ui
