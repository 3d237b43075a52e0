// Where a box's text goes on after the number it was read as in a way that a
// person would read as part of the same number: "1,5", "1'000", "1.000.000",
// "1 000" with a no-break space, "١٢". The reading rules stay as they are;
// the window tells the user what they did.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace form {

struct Misreading {
  // What ended the number: "a comma ends a number".
  std::string_view reason;
  // The number the user most likely meant, written so that it reads as
  // that ("1.5", "1000", "12"); empty where that cannot be told.
  std::string meant;
};

// Looks at the text only where its reading stopped (`readLength` bytes in,
// calc::NumberRead::length) and, for the number meant, at its beginning, so
// that a text of megabytes costs no more than a short one. Nothing for a
// unit or word after the number ("12V", "50 %", "5 hours"), a comma or
// point that no digit follows ("1,", "5."), or a text without digits.
std::optional<Misreading> FindMisreading(std::string_view utf8, std::size_t readLength);

}  // namespace form
