// What the page's script asks of the window's behaviour (form/commands.h),
// as flat records that cross the WebAssembly boundary: the script hands over
// the texts of the eight boxes and applies the answer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "form/colour_rules.h"
#include "form/commands.h"
#include "form/controls.h"

namespace web {

// An answer is a sequence of fields, each written as its length in bytes in
// decimal, a colon and its bytes (UTF-8), so that any text passes unchanged:
// the number of changes; for each change in the order to apply it, the box's
// place in form::kBoxes, "text", "beginning" or "tooltip", and the text; then
// the report to show ("" for none) and what screen readers are told of the
// results ("" when the report speaks instead).
std::string OkAnswer(form::BoxTexts boxes);
std::string ClearAnswer();

// How an answer names a kind of change.
std::string_view ChangeName(form::Change change);

// The contrast a label's fixed colour must reach, by the rule that every
// builder applies (form::NeededContrast): the description's own need, and no
// less than WCAG asks of text of its size (18 pt, or 14 pt bold, is large),
// which is what browsers' checkers measure. The red note, 9 pt, needs 4.5:1.
double NeededContrast(const form::ControlDescription& control);
// Whether a label keeps its fixed colour on a background of 0xRRGGBB; where
// it does not, the nearest colour of its hue or its fallback role takes its
// place (form::ShownForeground, which the page's script asks the module for).
bool ShowsFixedColourOnPage(const form::ControlDescription& control, std::uint32_t background);

}  // namespace web
