// The inputs' texts as the tests keep them, handed to calc::Calculate.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "calc/sizing.h"

namespace calc_test {

using Texts = std::array<std::string, calc::kSizingFieldCount>;

inline calc::CalculationOutcome Calculate(const Texts& texts) {
  std::array<std::string_view, calc::kSizingFieldCount> views;
  for (std::size_t i = 0; i < views.size(); ++i) views[i] = texts[i];
  return calc::Calculate(views);
}

}  // namespace calc_test
