// The four framed sections as screen readers meet them: each frame a group
// named by its heading, holding the boxes inside it, so that a reader says
// "Battery Data" as the focus comes into that section.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "form/boxes.h"
#include "form/controls.h"

namespace form {

struct GroupDescription {
  ControlId frame, heading;
  std::array<std::size_t, 3> boxes{};  // places in kBoxes; the first `count` count
  std::size_t count = 0;
  constexpr std::string_view Name() const { return heading.control().text; }
  constexpr bool Holds(std::size_t box) const {
    for (std::size_t i = 0; i < count; ++i) {
      if (boxes[i] == box) return true;
    }
    return false;
  }
};

inline constexpr std::array<GroupDescription, 4> kGroups = {{
    {Id("Shape1", Kind::Frame), Id("Label2", Kind::Label), {0, 1}, 2},
    {Id("Shape2", Kind::Frame), Id("Label9", Kind::Label), {2}, 1},
    {Id("Shape3", Kind::Frame), Id("Label16", Kind::Label), {3, 4, 5}, 3},
    {Id("Shape4", Kind::Frame), Id("Label21", Kind::Label), {6, 7}, 2},
}};

// The group of the box at `box` in kBoxes; every box has one.
constexpr const GroupDescription& GroupOf(std::size_t box) {
  for (const GroupDescription& group : kGroups) {
    if (group.Holds(box)) return group;
  }
  throw "a box outside every group";
}

// Each group holds exactly the boxes that lie inside its frame, and its
// heading lies across the frame's top line; every box is in one group.
constexpr bool GroupsFollowTheFrames() {
  const auto inside = [](const Rect& inner, const Rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top &&
           inner.left + inner.width <= outer.left + outer.width &&
           inner.top + inner.height <= outer.top + outer.height;
  };
  for (const GroupDescription& group : kGroups) {
    const Rect frame = group.frame.control().twips, heading = group.heading.control().twips;
    if (!(heading.top < frame.top && frame.top < heading.top + heading.height)) return false;
    for (std::size_t box = 0; box < kBoxes.size(); ++box) {
      if (group.Holds(box) != inside(kBoxes[box].box.control().twips, frame)) return false;
    }
  }
  for (std::size_t box = 0; box < kBoxes.size(); ++box) {
    std::size_t holders = 0;
    for (const GroupDescription& group : kGroups) holders += group.Holds(box) ? 1 : 0;
    if (holders != 1) return false;
  }
  return true;
}
static_assert(GroupsFollowTheFrames(), "a group misses a box of its frame or names another");

}  // namespace form
