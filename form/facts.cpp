// Prints the facts that scripts and tests outside C++ need, read from the
// window's description and from the build: `quilora_facts shell` for Bash
// (variable assignments) and `quilora_facts json` for Python.
#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "form/boxes.h"
#include "form/commands.h"
#include "form/controls.h"
#include "form/fault_message.h"
#include "form/groups.h"
#include "form/json_text.h"
#include "form/twips.h"

namespace {

struct Fact {
  std::string_view name;
  std::string value;
};

std::string GroupedReport() {
  std::array<std::string_view, form::kBoxes.size()> texts{};
  texts[0] = "1,000";
  return form::Ok(texts).report.value_or("");
}

// "1,5" in Working Time/day reads 1 and fails nothing.
form::Command DecimalComma() {
  const std::array<std::string_view, form::kBoxes.size()> texts = {"100", "1,5", "5", "12",
                                                                   "3",   "50",  "",  ""};
  return form::Ok(texts);
}

std::vector<Fact> Facts() {
  const auto twipsToPixels = [](int twips) {
    return std::to_string(form::TwipsToPixels(twips, form::kLogicalDpi));
  };
  return {
      {"APP_ID", QUILORA_APP_ID},
      {"VERSION", QUILORA_VERSION},
      {"DISPLAY_VERSION", QUILORA_DISPLAY_VERSION},
      // What the build is for: the Debian architecture of its packages and
      // the multiarch folder name of its libraries (arm64, aarch64-linux-gnu).
      {"PACKAGE_ARCHITECTURE", QUILORA_PACKAGE_ARCHITECTURE},
      {"LIBRARY_ARCHITECTURE", QUILORA_LIBRARY_ARCHITECTURE},
      {"TITLE", std::string(form::kTitle)},
      {"FAULT_TITLE", std::string(form::kFaultTitle)},
      {"BANNER", std::string(form::kBannerName)},
      // What OK reports with every box empty.
      {"EMPTY_REPORT", form::FaultMessage(calc::Calculate(
                           std::array<std::string_view, calc::kSizingFieldCount>{}))},
      // What OK reports with "1,000" in Total Power and every other box empty.
      {"GROUPED_REPORT", GroupedReport()},
      // What OK reports for the road example with "1,5" in Working Time/day.
      {"COMMA_REPORT", DecimalComma().report.value_or("")},
      {"CLIENT_WIDTH", twipsToPixels(form::kClientWidthTwips)},
      {"CLIENT_HEIGHT", twipsToPixels(form::kClientHeightTwips)},
      {"OK", std::string(form::kOkButton.control().text)},
      {"CLEAR", std::string(form::kClearButton.control().text)},
      {"INPUTS", std::to_string(form::kInputs.size())},
  };
}

std::string ShellQuoted(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

void PrintShell() {
  for (const Fact& f : Facts()) {
    std::printf("QUILORA_%.*s=%s\n", static_cast<int>(f.name.size()), f.name.data(),
                ShellQuoted(f.value).c_str());
  }
  for (const std::string_view which : {"CAPTIONS", "UNITS"}) {
    std::printf("QUILORA_%.*s=(", static_cast<int>(which.size()), which.data());
    for (const form::BoxDescription& box : form::kBoxes) {
      std::printf(" %s", ShellQuoted(which == "CAPTIONS" ? box.Caption() : box.Unit()).c_str());
    }
    std::printf(" )\n");
  }
}

void PrintJson() {
  std::printf("{\n");
  for (const Fact& f : Facts()) {
    std::string key(f.name);
    for (char& c : key) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    std::printf("  %s: %s,\n", form::JsonQuoted(key).c_str(), form::JsonQuoted(f.value).c_str());
  }
  std::printf("  \"boxes\": [");
  const auto& boxes = form::kBoxes;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    std::printf("%s{\"caption\": %s, \"unit\": %s, \"spoken_unit\": %s, \"group\": %s}",
                i ? ", " : "", form::JsonQuoted(boxes[i].Caption()).c_str(),
                form::JsonQuoted(boxes[i].Unit()).c_str(),
                form::JsonQuoted(boxes[i].SpokenUnit()).c_str(),
                form::JsonQuoted(form::GroupOf(i).Name()).c_str());
  }
  std::printf("]\n}\n");
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view format = argc == 2 ? argv[1] : "";
  if (format == "shell") {
    PrintShell();
  } else if (format == "json") {
    PrintJson();
  } else {
    std::fprintf(stderr, "usage: %s shell|json\n", argv[0]);
    return 2;
  }
  return 0;
}
