// Answers Calculate for other test programs: each input line holds the six
// box texts, hex-encoded UTF-8 separated by blanks ("-" for an empty text);
// each output line holds the panel text, the battery text, the fault and,
// hex-encoded, what the window says of misread boxes, "-" for what the
// outcome lacks.
#include <array>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "calc/sizing.h"
#include "form/misreading_message.h"
#include "hex.h"

namespace {

using test_hex::FromHex;
using test_hex::ToHex;

const char* FaultName(calc::ArithmeticFault f) {
  switch (f) {
    case calc::ArithmeticFault::DivisionByZero:
      return "DivisionByZero";
    case calc::ArithmeticFault::InvalidOperation:
      return "InvalidOperation";
    case calc::ArithmeticFault::Overflow:
      return "Overflow";
  }
  return "?";
}

}  // namespace

int main() {
  std::ios::sync_with_stdio(false);
  std::string field;
  std::vector<std::string> texts;
  while (std::cin >> field) {
    texts.push_back(FromHex(field));
    if (texts.size() < calc::kSizingFieldCount) continue;
    std::array<std::string_view, calc::kSizingFieldCount> views;
    for (std::size_t i = 0; i < views.size(); ++i) views[i] = texts[i];
    const calc::CalculationOutcome out = calc::Calculate(views);
    std::cout << out.VovovPanelText.value_or("-") << ' ' << out.BatteryCapacityText.value_or("-")
              << ' ' << (out.Fault ? FaultName(*out.Fault) : "-") << ' ';
    const std::string misread = form::MisreadingMessage(views, out);
    std::cout << (misread.empty() ? "-" : ToHex(misread)) << std::endl;
    texts.clear();
  }
  return 0;
}
