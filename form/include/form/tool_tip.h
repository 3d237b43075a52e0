// What a tooltip shows of a box's text: plain text, short enough to show at
// once however long the text is (a box may hold megabytes).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace form {

// The longest text a tooltip shows whole, in characters (code points).
inline constexpr std::size_t kToolTipLongest = 100;
// How many characters of a longer text it shows before the ellipsis.
inline constexpr std::size_t kToolTipBeginning = 80;

// `utf8` itself when it has at most kToolTipLongest characters; else its
// first kToolTipBeginning characters, an ellipsis and its length:
// "… (4100 characters)" after the first 80 characters. A builder shows the result as plain text
// (never as markup), as it stands.
std::string ToolTipText(std::string_view utf8);

}  // namespace form
