// How screen readers hear a box's unit after its caption ("unit W"). Orca
// drops a description that the name or label contains, and "W" is in
// "Total Power", "V" in "Battery Voltage", "Day" in "Consecutive Days": the
// unit is spoken with a lead word, and a check keeps that out of the caption.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace form {

inline constexpr std::string_view kSpokenUnitLead = "unit ";

// A box's description for screen readers, UTF-8.
inline std::string SpokenUnit(std::string_view unit) {
  return std::string(kSpokenUnitLead) + std::string(unit);
}

// Whether `lead` followed by `tail` occurs in `text`, ignoring ASCII case.
constexpr bool ContainsIgnoringCase(std::string_view text, std::string_view lead,
                                    std::string_view tail) {
  const auto same = [](char a, char b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return lower(a) == lower(b);
  };
  const std::size_t length = lead.size() + tail.size();
  for (std::size_t at = 0; at + length <= text.size(); ++at) {
    const auto found = std::search(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(),
                                   lead.begin(), lead.end(), same);
    at = static_cast<std::size_t>(found - text.begin());
    if (at + length > text.size()) return false;
    if (std::equal(tail.begin(), tail.end(), found + static_cast<std::ptrdiff_t>(lead.size()),
                   same))
      return true;
  }
  return false;
}

// Whether a caption already says its box's spoken unit, which Orca would
// then drop.
constexpr bool CaptionHidesSpokenUnit(std::string_view caption, std::string_view unit) {
  return ContainsIgnoringCase(caption, kSpokenUnitLead, unit);
}

}  // namespace form
