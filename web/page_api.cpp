#include "web/page_api.h"

#include <algorithm>
#include <optional>
#include <string>

namespace web {
namespace {

void AppendField(std::string& answer, std::string_view field) {
  answer += std::to_string(field.size());
  answer += ':';
  answer += field;
}

// "Vovov Panel 188.5 W, Battery Capacity 333.333333333333 AH": the result
// boxes' last texts, as a screen reader should hear them after OK.
std::string Spoken(const form::Command& done) {
  if (done.report) return "";  // the alert dialog is read instead
  std::string spoken;
  for (const std::size_t box : {form::kPanelBox, form::kBatteryBox}) {
    std::optional<std::string_view> text;
    for (const form::BoxChange& c : done.changes) {
      if (c.box == box && c.change == form::Change::SetText) text = c.text;
    }
    if (!text) continue;
    if (!spoken.empty()) spoken += ", ";
    spoken += std::string(form::kBoxes[box].Caption()) + ' ' + std::string(*text) + ' ' +
              std::string(form::kBoxes[box].Unit());
  }
  return spoken;
}

std::string Answer(const form::Command& done, std::string_view spoken) {
  std::string answer;
  AppendField(answer, std::to_string(done.changes.size()));
  for (const form::BoxChange& c : done.changes) {
    AppendField(answer, std::to_string(c.box));
    AppendField(answer, ChangeName(c.change));
    AppendField(answer, c.text);
  }
  AppendField(answer, done.report.value_or(""));
  AppendField(answer, spoken);
  return answer;
}

}  // namespace

std::string_view ChangeName(form::Change change) {
  switch (change) {
    case form::Change::SetText:
      return "text";
    case form::Change::ShowBeginning:
      return "beginning";
    case form::Change::SetToolTip:
      return "tooltip";
  }
  return "";
}

std::string OkAnswer(form::BoxTexts boxes) {
  const form::Command done = form::Ok(boxes);
  return Answer(done, Spoken(done));
}

std::string ClearAnswer() { return Answer(form::Clear(), ""); }

double NeededContrast(const form::ControlSpec& control) { return form::NeededContrast(control); }

bool ShowsFixedColour(const form::ControlSpec& control, std::uint32_t background) {
  return form::ShowsFixedColour(control, background);
}

}  // namespace web
