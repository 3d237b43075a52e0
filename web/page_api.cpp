/*
 * Runs the form's OK and Clear commands and flattens what they return into one string of
 * length-prefixed fields, while the contrast questions go straight to the form's colour rules.
 */
#include "web/page_api.h"

#include <algorithm>
#include <string>

namespace web {
namespace {

void AppendField(std::string& answer, std::string_view field) {
  // The size counts bytes, not characters: "text" becomes "4:text", and an empty field "0:".
  answer += std::to_string(field.size());
  answer += ':';
  answer += field;
}

std::string Answer(const form::Command& done) {
  std::string answer;
  // The count comes first because it tells a reader where the three-field changes end.
  AppendField(answer, std::to_string(done.changes.size()));
  for (const form::BoxChange& c : done.changes) {
    AppendField(answer, std::to_string(c.box));
    AppendField(answer, ChangeName(c.change));
    AppendField(answer, c.text);
  }
  // A missing report still takes its place as "0:", so the announcement stays the last field.
  AppendField(answer, done.report.value_or(""));
  AppendField(answer, done.announcement.value_or(""));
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

std::string OkAnswer(form::BoxTexts boxes) { return Answer(form::Ok(boxes)); }

std::string ClearAnswer() { return Answer(form::Clear()); }

double NeededContrast(const form::ControlDescription& control) {
  return form::NeededContrast(control);
}

bool ShowsFixedColourOnPage(const form::ControlDescription& control, std::uint32_t background) {
  return form::ShowsFixedColour(control, background);
}

}  // namespace web
