// libFuzzer target: any six box texts, through the calculation and the fault
// report's wording. The report exists exactly when the calculation fails, has
// three lines, names the kind of fault, the boxes behind it (every one, and no
// other) or the result that overflowed, and is valid UTF-8. What is said of
// misread boxes is one short line for each box it names, in the form's order,
// with no control character, and valid UTF-8 when the texts are.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "calc/sizing.h"
#include "form/boxes.h"
#include "form/controls.h"
#include "form/fault_message.h"
#include "form/misreading_message.h"
#include "fuzz_input.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no
// surrogates, nothing beyond U+10FFFF.
bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead < 0x80) {
      length = 1, code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, code = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, code = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, code = lead & 0x07u;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((byte(i + k) & 0xC0) != 0x80) return false;
      code = (code << 6) | (byte(i + k) & 0x3Fu);
    }
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return lines;
    start = end + 1;
  }
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// The description's own texts, checked once.
const bool kTableIsUtf8 = [] {
  for (const form::ControlDescription& control : form::kControls) Check(IsUtf8(control.text));
  return true;
}();

// Each line names one box, in the order of the form, and stays short
// however long the box's text.
void CheckMisreading(const std::array<std::string_view, calc::kSizingFieldCount>& boxes,
                     const calc::CalculationOutcome& outcome) {
  const std::string said = form::MisreadingMessage(boxes, outcome);
  if (said.empty()) return;
  bool allUtf8 = true;
  for (const std::string_view box : boxes) allUtf8 = allUtf8 && IsUtf8(box);
  if (allUtf8) Check(IsUtf8(said));
  std::size_t next = 0;
  for (const std::string_view line : Lines(said)) {
    Check(line.size() < 400);
    Check(std::none_of(line.begin(), line.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }));
    while (next < form::kInputs.size() &&
           !line.starts_with(std::string(form::kInputs[next].names.Caption()) + " holds ")) {
      ++next;
    }
    Check(next < form::kInputs.size());
    ++next;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Check(kTableIsUtf8);
  const auto boxes = SplitIntoBoxes(data, size);
  const calc::CalculationOutcome outcome = calc::Calculate(boxes);
  CheckMisreading(boxes, outcome);
  const std::string message = form::FaultMessage(outcome);
  Check(message.empty() == !outcome.Fault);
  if (!outcome.Fault) return 0;

  Check(IsUtf8(message));
  const std::vector<std::string_view> lines = Lines(message);
  Check(lines.size() == 3);
  Check(lines[0] == "Division by zero." || lines[0] == "Invalid operation." ||
        lines[0] == "Overflow.");
  for (const form::InputBox& input : form::kInputs) {
    const bool blamed = std::find(outcome.FaultInputs.begin(), outcome.FaultInputs.end(),
                                  input.field) != outcome.FaultInputs.end();
    Check(Contains(lines[1], input.names.Caption()) == blamed);
  }
  if (outcome.FaultInputs.empty()) {
    Check(Contains(lines[1], form::kPanelResult.Caption()) ||
          Contains(lines[1], form::kBatteryResult.Caption()));
  }
  // What the result boxes show: the capacity always keeps its earlier value.
  Check(Contains(lines[2], form::kBatteryResult.Caption()));
  return 0;
}
