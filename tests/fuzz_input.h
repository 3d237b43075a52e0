// How the fuzz targets turn their bytes into the six box texts: split at the
// first five '|', the last text keeping the rest.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "calc/sizing.h"

inline std::array<std::string_view, calc::kSizingFieldCount> SplitIntoBoxes(
    const std::uint8_t* data, std::size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  std::array<std::string_view, calc::kSizingFieldCount> box;
  std::size_t start = 0;
  for (std::size_t i = 0; i < box.size(); ++i) {
    const std::size_t bar = i + 1 < box.size() ? all.find('|', start) : std::string_view::npos;
    const std::size_t end = bar == std::string_view::npos ? all.size() : bar;
    box[i] = all.substr(std::min(start, all.size()), end - std::min(start, all.size()));
    start = end == all.size() ? all.size() : end + 1;
  }
  return box;
}
