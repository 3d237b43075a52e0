#include "form/misreading_message.h"

#include <cmath>
#include <cstddef>

#include "form/boxes.h"
#include "form/misreading.h"

namespace form {
namespace {

// Characters of a text shown whole; a longer one shows its beginning.
constexpr std::size_t kShownCharacters = 24;

// The text on one line, its beginning only if long.
std::string Shown(std::string_view utf8) {
  // With more characters than are shown, the last one shown gives way to
  // the ellipsis.
  std::size_t characters = 0;
  std::size_t lastShown = 0;
  std::size_t cut = utf8.size();
  for (std::size_t i = 0, since = 0; i < utf8.size(); ++i, ++since) {
    // Inside a character, unless the bytes are no UTF-8.
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80 && since < 4) continue;
    since = 0;
    if (++characters == kShownCharacters) lastShown = i;
    if (characters > kShownCharacters) {
      cut = lastShown;
      break;
    }
  }
  std::string shown;
  for (const char c : utf8.substr(0, cut)) {
    const auto byte = static_cast<unsigned char>(c);
    shown += byte < 0x20 || byte == 0x7F ? ' ' : c;
  }
  return cut < utf8.size() ? shown + "\u2026" : shown;
}

}  // namespace

std::string MisreadingMessage(std::span<const std::string_view, calc::kSizingFieldCount> inputs,
                              const calc::CalculationOutcome& outcome) {
  std::string message;
  for (const calc::SizingFieldRow& row : calc::kSizingFields) {
    const auto i = static_cast<std::size_t>(row.field);
    const double value = outcome.Inputs.*row.value;
    // A number too large has its own report.
    if (std::isinf(value)) continue;
    const auto found = FindMisreading(inputs[i], outcome.ReadLengths[i]);
    if (!found) continue;
    if (!message.empty()) message += '\n';
    message += std::string(InputCaption(row.field)) + " holds " + Shown(inputs[i]) +
               " and was read as " + calc::FormatNumber(value) + ": " + std::string(found->reason);
    if (!found->meant.empty()) message += "; type " + found->meant;
    message += '.';
  }
  return message;
}

}  // namespace form
