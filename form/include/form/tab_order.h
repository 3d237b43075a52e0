// The controls that take the focus, in Tab order.
#pragma once

#include <array>
#include <cstddef>

#include "form/boxes.h"
#include "form/controls.h"

namespace form {

// The first has the focus at start: the boxes in the order of the form, then
// the buttons and the banner.
inline constexpr auto kTabOrder = [] {
  std::array<ControlId, kBoxes.size() + 3> order{};
  std::size_t n = 0;
  for (const BoxDescription& box : kBoxes) order[n++] = box.box;
  for (const ControlId id : {kOkButton, kClearButton, kBanner}) order[n++] = id;
  return order;
}();

}  // namespace form
