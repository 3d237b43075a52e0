// The typed handles of the window's controls that a builder keeps, made
// from the handles it made for the rows of the control table.
#pragma once

#include <array>
#include <cstddef>

#include "form/boxes.h"
#include "form/controls.h"

namespace form {

// The typed handles that a builder hands back when it has built the window:
// Control is the toolkit's handle of any control, Box of a text box, Button
// of a push button, Picture of the banner. Made from the handles of every
// row, each converted with static_cast.
template <class Control, class Box = Control, class Button = Control, class Picture = Control>
struct Controls {
  std::array<Box, kInputs.size()> inputs{};  // in calc::SizingField order
  Box vovovPanel{};
  Box batteryCapacity{};
  Button ok{};
  Button clear{};
  Picture banner{};
  // The handle of each control of the description, by its row (none where
  // the builder draws the control itself).
  std::array<Control, kControlCount> all{};

  Control operator[](ControlId id) const { return all[id.row]; }
  // The eight boxes in the order of kBoxes, the order that Ok() and Clear()
  // number them in.
  std::array<Box, kBoxes.size()> boxes() const {
    std::array<Box, kBoxes.size()> eight{};
    for (std::size_t i = 0; i < eight.size(); ++i)
      eight[i] = static_cast<Box>(all[kBoxes[i].box.row]);
    return eight;
  }

  static Controls From(const std::array<Control, kControlCount>& made) {
    Controls c;
    c.all = made;
    const auto eight = c.boxes();
    for (std::size_t i = 0; i < c.inputs.size(); ++i) c.inputs[i] = eight[i];
    c.vovovPanel = eight[kPanelBox];
    c.batteryCapacity = eight[kBatteryBox];
    c.ok = static_cast<Button>(c[kOkButton]);
    c.clear = static_cast<Button>(c[kClearButton]);
    c.banner = static_cast<Picture>(c[kBanner]);
    return c;
  }
};

}  // namespace form
