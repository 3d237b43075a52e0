/*
 * Each formula passes one FaultLog through its chain of WideFloat steps, and Finish turns the last
 * value and that log into the PhaseResult.
 */
#include "calc/sizing.h"
#include "wide_float.h"

namespace calc {
namespace {

using detail::FaultLog;
using detail::WideFloat;

PhaseResult Finish(const WideFloat& r, const FaultLog& log) {
  // Checked before narrowing, since r means nothing once a step has faulted.
  if (auto fault = log.First()) return {0, fault};
  if (auto value = r.Narrow()) return {*value, std::nullopt};
  return {0, ArithmeticFault::Overflow};
}

}  // namespace

PhaseResult ComputeVovovPanel(const SizingInputs& in) {
  FaultLog log;
  const WideFloat voltage(in.BatteryVoltage);
  WideFloat r = Multiply(WideFloat(in.TotalPower), WideFloat(in.WorkingTime), log);
  // The voltage cancels on paper, but dividing by it makes zero volts a fault, and both steps
  // round.
  r = Divide(r, voltage, log);
  r = Divide(r, WideFloat(in.LocalIrradiation), log);
  r = Multiply(r, voltage, log);
  r = Multiply(r, WideFloat(PanelFactor1), log);
  r = Multiply(r, WideFloat(PanelFactor2), log);
  return Finish(r, log);
}

PhaseResult ComputeBatteryCapacity(const SizingInputs& in) {
  FaultLog log;
  WideFloat r = Multiply(WideFloat(in.TotalPower), WideFloat(in.WorkingTime), log);
  r = Divide(r, WideFloat(in.BatteryVoltage), log);
  // A finite double plus one neither overflows nor underflows.
  const WideFloat s(in.ConsecutiveDays + 1.0);
  r = Multiply(r, s, log);
  // Percent to fraction: 80 gives 0.8, which scales the capacity by 1.25; 0 stays 0 and faults in
  // the next division.
  const WideFloat t = Divide(WideFloat(in.BatteryDod), WideFloat(100.0), log);
  r = Divide(r, t, log);
  return Finish(r, log);
}

}  // namespace calc
