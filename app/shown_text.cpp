#include "app/shown_text.h"

#include <vector>

namespace app {
namespace {

// The length of the UTF-8 sequence that starts `text`, or 0 when it is not
// a well-formed one (overlong forms, surrogates and values past U+10FFFF
// included); `code` is its code point.
std::size_t Utf8Length(std::string_view text, char32_t& code) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t least = 0;
  if (lead < 0x80) {
    code = lead;
    return 1;
  } else if (lead >= 0xc2 && lead < 0xe0) {
    length = 2, code = lead & 0x1fu, least = 0x80;
  } else if (lead >= 0xe0 && lead < 0xf0) {
    length = 3, code = lead & 0x0fu, least = 0x800;
  } else if (lead >= 0xf0 && lead < 0xf5) {
    length = 4, code = lead & 0x07u, least = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xc0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3fu);
  }
  if (code < least || code > 0x10ffff || (code >= 0xd800 && code < 0xe000)) return 0;
  return length;
}

std::string Hex(unsigned char byte) {
  static constexpr std::string_view kDigits = "0123456789ABCDEF";
  return {'\\', 'x', kDigits[byte >> 4], kDigits[byte & 0xf]};
}

// How one character (or one stray byte) is printed.
std::string Escaped(std::string_view text, std::size_t& used) {
  char32_t code = 0;
  const std::size_t length = Utf8Length(text, code);
  if (length == 0) {
    used = 1;
    return Hex(static_cast<unsigned char>(text[0]));
  }
  used = length;
  switch (code) {
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    case 0x1b:
      return "\\e";
    case '"':
      return "\\\"";
    case '\\':
      return "\\\\";
    default:
      break;
  }
  // C0, DEL and the C1 controls, which terminals may act on as well.
  if (code < 0x20 || (code >= 0x7f && code < 0xa0)) {
    std::string bytes;
    for (std::size_t i = 0; i < length; ++i) bytes += Hex(static_cast<unsigned char>(text[i]));
    return bytes;
  }
  return std::string(text.substr(0, length));
}

}  // namespace

std::string Shown(std::string_view text, std::size_t longest) {
  // Each piece is one character on the terminal's line, or one escape.
  std::vector<std::string> pieces;
  std::size_t width = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t used = 0;
    pieces.push_back(Escaped(text.substr(at), used));
    width += pieces.back().size() > 1 && pieces.back()[0] == '\\' ? pieces.back().size() : 1;
    at += used;
    // No need to look further once it is too long to show whole.
    if (width > longest) break;
  }
  std::string shown;
  if (width <= longest) {
    for (const std::string& piece : pieces) shown += piece;
    return shown;
  }
  const std::string length = " (" + std::to_string(text.size()) + " bytes)";
  const std::size_t room = longest > length.size() + 3 ? longest - length.size() - 3 : 0;
  std::size_t kept = 0;
  for (const std::string& piece : pieces) {
    const std::size_t w = piece.size() > 1 && piece[0] == '\\' ? piece.size() : 1;
    if (kept + w > room) break;
    shown += piece;
    kept += w;
  }
  return shown + "..." + length;
}

}  // namespace app
