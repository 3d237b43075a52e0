#include "form/tool_tip.h"

namespace form {
namespace {

// Whether `byte` begins a character (it is not a UTF-8 continuation byte).
bool Begins(char byte) { return (static_cast<unsigned char>(byte) & 0xc0) != 0x80; }

}  // namespace

std::string ToolTipText(std::string_view utf8) {
  std::size_t characters = 0;
  std::size_t cut = utf8.size();  // where the beginning shown ends
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (!Begins(utf8[i])) continue;
    if (characters == kToolTipBeginning) cut = i;
    ++characters;
  }
  if (characters <= kToolTipLongest) return std::string(utf8);
  return std::string(utf8.substr(0, cut)) + "\u2026 (" + std::to_string(characters) +
         " characters)";
}

}  // namespace form
