// Text from outside the program (a display's name, a server's words) made
// safe to print on one terminal line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace app {

// `text` with every control character, quote and backslash escaped (\n, \e,
// \", \\, \xHH; bytes that are not UTF-8 as \xHH too), so that it can
// neither move the cursor, change colours nor end the line. A text whose
// escaped form is longer than `longest` characters keeps its beginning,
// then "..." and its length in bytes: "aaaa... (10240 bytes)".
std::string Shown(std::string_view text, std::size_t longest = 80);

}  // namespace app
