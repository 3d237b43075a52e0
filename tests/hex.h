// Texts as the oracles pass them between programs: hex-encoded bytes, "-"
// for the empty text, so that any UTF-8 (blanks and line breaks included)
// fits in one blank-separated field.
#pragma once

#include <string>
#include <string_view>

namespace test_hex {

inline std::string FromHex(const std::string& hex) {
  if (hex == "-") return {};
  std::string out;
  out.reserve(hex.size() / 2);
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return out;
}

inline std::string ToHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return hex;
}

}  // namespace test_hex
