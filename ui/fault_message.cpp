/*
 * Builds the message for a failed calculation as three lines: the kind of fault, its cause, and
 * what the result boxes now hold. Captions are looked up in the control table, so the wording
 * follows the window's labels. The helpers that read the fault rely on the entry function having
 * checked that there is one.
 */
#include "ui/fault_message.h"

#include <QStringList>

#include "ui/controls.h"

namespace ui {
namespace {

// "A", "A and B", "A, B and C".
QString JoinCaptions(const std::vector<calc::SizingField>& fields) {
  QStringList names;
  for (calc::SizingField f : fields) names << ToQString(InputCaption(f));
  // Leaves early with no name or one, since takeLast needs a non-empty list.
  if (names.size() <= 1) return names.join(QString());
  // Taking the last name off leaves the rest for the commas: A, B, C becomes "A, B", then " and
  // C".
  const QString last = names.takeLast();
  return names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

QString KindLine(calc::ArithmeticFault fault) {
  switch (fault) {
    case calc::ArithmeticFault::DivisionByZero:
      return QStringLiteral("Division by zero.");
    case calc::ArithmeticFault::InvalidOperation:
      return QStringLiteral("Invalid operation.");
    case calc::ArithmeticFault::Overflow:
      return QStringLiteral("Overflow.");
  }
  return {};
}

QString CauseLine(const calc::CalculationOutcome& o) {
  const QString boxes = JoinCaptions(o.FaultInputs);
  if (*o.Fault != calc::ArithmeticFault::Overflow) {
    // "abc" is not empty to the user who typed it, though it reads as 0.
    return boxes + QStringLiteral(" must be a number other than 0.");
  }
  if (!o.FaultInputs.empty()) {
    return o.FaultInputs.size() == 1
               ? QStringLiteral("The number in %1 is too large.").arg(boxes)
               : QStringLiteral("The numbers in %1 are too large.").arg(boxes);
  }
  // An overflow with no input to blame is put on the result; any phase but BatteryCapacity counts
  // as the panel's.
  const std::string_view result = o.FaultPhase == calc::CalculationPhase::BatteryCapacity
                                      ? kBatteryResultLabel
                                      : kPanelResultLabel;
  return QStringLiteral("The %1 result is too large.").arg(ToQString(ControlText(result)));
}

// The 0 in the panel box and an earlier capacity look like results.
QString ResultsLine(const calc::CalculationOutcome& o) {
  const QString panel = ToQString(ControlText(kPanelResultLabel));
  const QString battery = ToQString(ControlText(kBatteryResultLabel));
  if (o.FaultPhase == calc::CalculationPhase::BatteryCapacity) {
    return QStringLiteral("%1 keeps its earlier value until the calculation succeeds.")
        .arg(battery);
  }
  // Each arg fills the lowest-numbered marker left, so their order matters: "Vovov Panel shows 0
  // and Battery Capacity keeps...".
  return QStringLiteral(
             "%1 shows %2 and %3 keeps its earlier value until the calculation succeeds.")
      .arg(panel)
      .arg(kPanelPlaceholder)
      .arg(battery);
}

}  // namespace

QString FaultMessage(const calc::CalculationOutcome& outcome) {
  // No fault gives an empty string.
  if (!outcome.Fault) return {};
  return KindLine(*outcome.Fault) + QLatin1Char('\n') + CauseLine(outcome) + QLatin1Char('\n') +
         ResultsLine(outcome);
}

}  // namespace ui
