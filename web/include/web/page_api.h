// What the page's script asks of the window's behaviour, as flat records
// that cross the WebAssembly boundary: the script hands over the texts of
// the eight boxes and applies the answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "form/controls.h"

namespace web {

// An answer is a sequence of fields, each written as its length in bytes in
// decimal, a colon and its bytes (UTF-8), so that any text passes unchanged.
// For each of the eight boxes in form order: whether its text is set ("set"
// or "keep"), the text, whether its tooltip is set, the tooltip, and whether
// its view goes back to the text's beginning ("start" or "keep"); then the
// report to show (empty for none) and what screen readers are told.
inline constexpr std::size_t kFieldsPerBox = 5;

// OK pressed, with the boxes' current texts in form order.
std::string OkAnswer(std::span<const std::string_view, form::kBoxes.size()> boxes);
// Clear pressed.
std::string ClearAnswer();

// The contrast a label's fixed colour must reach on the page: the
// description's own need, and no less than WCAG asks of text of its size in
// CSS (18 pt, or 14 pt bold, is large), which is what browsers' checkers
// measure. The red note, 9 pt, needs 4.5:1 here.
double NeededContrast(const form::ControlSpec& control);
// Whether a label keeps its fixed colour on a background of 0xRRGGBB; where
// it does not, its fallback role takes its place.
bool ShowsFixedColour(const form::ControlSpec& control, std::uint32_t background);

// Appends one field.
void AppendField(std::string& answer, std::string_view field);

}  // namespace web
