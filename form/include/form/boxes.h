// The eight text boxes: each with the labels that name it and give its unit,
// the six inputs in the calculation's order, and the two results.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "calc/sizing.h"
#include "form/controls.h"
#include "form/spoken_unit.h"

namespace form {

// A box with the labels that name it and give its unit.
struct BoxDescription {
  ControlId box, caption, unit;
  constexpr std::string_view Caption() const { return caption.control().text; }
  constexpr std::string_view Unit() const { return unit.control().text; }
  // The box's description for screen readers, UTF-8.
  std::string SpokenUnit() const { return form::SpokenUnit(Unit()); }
  constexpr bool CaptionHidesSpokenUnit() const {
    return form::CaptionHidesSpokenUnit(Caption(), Unit());
  }
};
consteval BoxDescription BoxRow(std::string_view box, std::string_view caption,
                                std::string_view unit) {
  return {Id(box, Kind::TextBox), Id(caption, Kind::Label), Id(unit, Kind::Label)};
}

// An input box for each of the calculation's fields, in their order.
struct InputBox {
  calc::SizingField field;
  BoxDescription names;
};
inline constexpr std::array<InputBox, calc::kSizingFieldCount> kInputs = {{
    {calc::SizingField::TotalPower, BoxRow("Text1", "Label3", "Label5")},
    {calc::SizingField::WorkingTime, BoxRow("Text2", "Label4", "Label6")},
    {calc::SizingField::LocalIrradiation, BoxRow("Text3", "Label7", "Label8")},
    {calc::SizingField::BatteryVoltage, BoxRow("Text4", "Label10", "Label12")},
    {calc::SizingField::ConsecutiveDays, BoxRow("Text5", "Label11", "Label13")},
    {calc::SizingField::BatteryDod, BoxRow("Text6", "Label14", "Label15")},
}};
constexpr bool InputsFollowTheFields() {
  for (std::size_t i = 0; i < kInputs.size(); ++i) {
    if (kInputs[i].field != static_cast<calc::SizingField>(i)) return false;
  }
  return true;
}
static_assert(InputsFollowTheFields(), "kInputs lists the boxes in calc::SizingField order");

inline constexpr BoxDescription kPanelResult = BoxRow("Text7", "Label17", "Label18");
inline constexpr BoxDescription kBatteryResult = BoxRow("Text8", "Label19", "Label20");

// The eight boxes in the order of the form: the inputs, then the two results.
inline constexpr auto kBoxes = [] {
  std::array<BoxDescription, kInputs.size() + 2> boxes{};
  for (std::size_t i = 0; i < kInputs.size(); ++i) boxes[i] = kInputs[i].names;
  boxes[kInputs.size()] = kPanelResult;
  boxes[kInputs.size() + 1] = kBatteryResult;
  return boxes;
}();

constexpr bool EverySpokenUnitHeard() {
  for (const BoxDescription& box : kBoxes) {
    if (box.CaptionHidesSpokenUnit()) return false;
  }
  return true;
}
static_assert(EverySpokenUnitHeard(), "no caption contains its box's spoken unit");

// Where the boxes stand in kBoxes.
inline constexpr std::size_t kPanelBox = kInputs.size();
inline constexpr std::size_t kBatteryBox = kInputs.size() + 1;
static_assert(kBoxes[kPanelBox].box == kPanelResult.box &&
              kBoxes[kBatteryBox].box == kBatteryResult.box && kBoxes.size() == kBatteryBox + 1);

// The caption of the box that an input is read from.
constexpr std::string_view InputCaption(calc::SizingField field) {
  return kInputs[static_cast<std::size_t>(field)].names.Caption();
}

}  // namespace form
