#include "web/page_api.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "calc/sizing.h"
#include "form/fault_message.h"

namespace web {
namespace {

struct BoxChange {
  std::optional<std::string> text;
  std::optional<std::string> tooltip;
  bool viewStart = false;
};

std::string Answer(std::span<const BoxChange, form::kBoxes.size()> boxes, std::string_view report,
                   std::string_view announcement) {
  std::string answer;
  for (const BoxChange& box : boxes) {
    AppendField(answer, box.text ? "set" : "keep");
    AppendField(answer, box.text.value_or(""));
    AppendField(answer, box.tooltip ? "set" : "keep");
    AppendField(answer, box.tooltip.value_or(""));
    AppendField(answer, box.viewStart ? "start" : "keep");
  }
  AppendField(answer, report);
  AppendField(answer, announcement);
  return answer;
}

// "Vovov Panel 188.5 W", as a screen reader should hear a result.
std::string Spoken(const form::BoxSpec& box, std::string_view text) {
  return std::string(box.Caption()) + ' ' + std::string(text) + ' ' + std::string(box.Unit());
}

}  // namespace

void AppendField(std::string& answer, std::string_view field) {
  answer += std::to_string(field.size());
  answer += ':';
  answer += field;
}

std::string OkAnswer(std::span<const std::string_view, form::kBoxes.size()> boxes) {
  std::array<std::string_view, form::kInputs.size()> inputs{};
  for (std::size_t i = 0; i < inputs.size(); ++i) inputs[i] = boxes[i];
  const calc::CalculationOutcome outcome = calc::Calculate(inputs);

  constexpr std::size_t kPanel = form::kInputs.size(), kBattery = kPanel + 1;
  std::array<BoxChange, form::kBoxes.size()> changes{};
  std::array<std::string, form::kBoxes.size()> shown;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    shown[i] = boxes[i];
    changes[i].viewStart = true;
  }
  shown[kPanel] = outcome.VovovPanelText.value_or(std::to_string(form::kPanelPlaceholder));
  changes[kPanel].text = shown[kPanel];
  if (outcome.BatteryCapacityText) {
    shown[kBattery] = *outcome.BatteryCapacityText;
    changes[kBattery].text = shown[kBattery];
  }
  for (const std::size_t i : {kPanel, kBattery}) changes[i].tooltip = shown[i];

  std::string announcement;
  if (outcome.VovovPanelText) announcement = Spoken(form::kPanelResult, shown[kPanel]);
  if (outcome.BatteryCapacityText) {
    announcement += ", " + Spoken(form::kBatteryResult, shown[kBattery]);
  }
  return Answer(changes, form::FaultMessage(outcome), announcement);
}

double NeededContrast(const form::ControlSpec& control) {
  const bool large = control.font.points >= 18 || (control.font.bold && control.font.points >= 14);
  return std::max(control.contrast, large ? form::kLargeTextContrast : form::kTextContrast);
}

bool ShowsFixedColour(const form::ControlSpec& control, std::uint32_t background) {
  return control.foreground.source == form::Colour::Source::Rgb &&
         form::ContrastRatio(control.foreground.rgb, background) >= NeededContrast(control);
}

std::string ClearAnswer() {
  std::array<BoxChange, form::kBoxes.size()> changes{};
  for (BoxChange& change : changes) {
    change.text = "";
    change.tooltip = "";
  }
  return Answer(changes, "", "");
}

}  // namespace web
