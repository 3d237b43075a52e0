#include "form/commands.h"

#include "calc/sizing.h"
#include "form/fault_message.h"
#include "form/misreading_message.h"
#include "form/tool_tip.h"

namespace form {

Command Ok(BoxTexts texts) {
  Command done;
  std::vector<BoxChange>& changes = done.changes;
  // Written before calculating, so that the panel box shows it when the
  // panel formula fails.
  changes.push_back({kPanelBox, Change::SetText, std::to_string(kPanelPlaceholder)});
  const calc::CalculationOutcome outcome = calc::Calculate(texts.first<kInputs.size()>());
  // What each result box holds once the results are written.
  std::string panel = std::to_string(kPanelPlaceholder);
  std::string battery(texts[kBatteryBox]);
  if (outcome.VovovPanelText) {
    panel = *outcome.VovovPanelText;
    changes.push_back({kPanelBox, Change::SetText, panel});
  }
  if (outcome.BatteryCapacityText) {
    battery = *outcome.BatteryCapacityText;
    changes.push_back({kBatteryBox, Change::SetText, battery});
  }
  for (std::size_t box = 0; box < kBoxes.size(); ++box) {
    changes.push_back({box, Change::ShowBeginning, {}});
  }
  // A result too long for its box is whole in its tooltip; a text kept
  // after a failed OK may be of any length, and is shortened there.
  changes.push_back({kPanelBox, Change::SetToolTip, ToolTipText(panel)});
  changes.push_back({kBatteryBox, Change::SetToolTip, ToolTipText(battery)});
  const std::string misread = MisreadingMessage(texts.first<kInputs.size()>(), outcome);
  if (outcome.Fault) {
    done.report = FaultMessage(outcome);
    // One report; a misread box often explains the fault above it.
    if (!misread.empty()) *done.report += "\n\n" + misread;
    return done;
  }
  const auto said = [](const BoxDescription& box, const std::string& result) {
    return std::string(box.Caption()) + ' ' + result + ' ' + std::string(box.Unit());
  };
  done.announcement = said(kBoxes[kPanelBox], *outcome.VovovPanelText) + ", " +
                      said(kBoxes[kBatteryBox], *outcome.BatteryCapacityText);
  // The results stand, as the rules give them; the report says which of
  // them come from a box read otherwise than it was meant.
  if (!misread.empty()) done.report = misread;
  return done;
}

Command Clear() {
  Command done;
  for (std::size_t box = 0; box < kBoxes.size(); ++box) {
    done.changes.push_back({box, Change::SetText, {}});
  }
  for (const std::size_t box : {kPanelBox, kBatteryBox}) {
    done.changes.push_back({box, Change::SetToolTip, {}});
  }
  return done;
}

}  // namespace form
