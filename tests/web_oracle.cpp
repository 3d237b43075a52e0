// What the page's WebAssembly module must answer, computed natively, for the
// comparison in tests/web/compare.mjs: each input line holds the eight box
// texts, hex-encoded UTF-8 separated by blanks ("-" for an empty text); each
// output line holds the answer to OK (web/include/web/page_api.h), hex-encoded,
// and the bits of the number each input box reads as, in hex.
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "calc/sizing.h"
#include "form/boxes.h"
#include "form/controls.h"
#include "hex.h"
#include "web/page_api.h"

using test_hex::FromHex;
using test_hex::ToHex;

int main() {
  std::ios::sync_with_stdio(false);
  std::array<std::string, form::kBoxes.size()> texts;
  std::size_t filled = 0;
  std::string field;
  while (std::cin >> field) {
    texts[filled++] = FromHex(field);
    if (filled < texts.size()) continue;
    std::array<std::string_view, form::kBoxes.size()> views;
    for (std::size_t i = 0; i < views.size(); ++i) views[i] = texts[i];
    std::cout << ToHex(web::OkAnswer(views));
    for (std::size_t i = 0; i < form::kInputs.size(); ++i) {
      char bits[20];
      std::snprintf(bits, sizeof bits, " %016llx",
                    static_cast<unsigned long long>(
                        std::bit_cast<std::uint64_t>(calc::ReadNumber(views[i]))));
      std::cout << bits;
    }
    std::cout << '\n';
    filled = 0;
  }
  return 0;
}
