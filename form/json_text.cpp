/*
 * Builds the JSON string in a single pass over the bytes, escaping as it goes.
 */
#include "form/json_text.h"

namespace form {

std::string JsonQuoted(std::string_view utf8) {
  std::string quoted = "\"";
  quoted.reserve(utf8.size() + 2);
  for (const char c : utf8) {
    switch (c) {
      case '"':
        quoted += "\\\"";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\r':
        quoted += "\\r";
        break;
      case '\t':
        quoted += "\\t";
        break;
      default:
        // Where char is signed, bytes from 0x80 up are negative and without the cast would be
        // escaped as control characters.
        if (static_cast<unsigned char>(c) < 0x20) {
          constexpr char kHex[] = "0123456789abcdef";
          quoted += "\\u00";
          quoted += kHex[(c >> 4) & 0xF];
          quoted += kHex[c & 0xF];
        } else {
          quoted += c;
        }
    }
  }
  return quoted + '"';
}

}  // namespace form
