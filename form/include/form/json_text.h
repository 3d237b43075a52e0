// Texts written into JSON: the facts that scripts read and the page's files.
#pragma once

#include <string>
#include <string_view>

namespace form {

// A UTF-8 text as a JSON string, quotation marks included: the quotation
// mark, the backslash and every control character (U+0000 to U+001F)
// escaped, every other byte as it is.
std::string JsonQuoted(std::string_view utf8);

}  // namespace form
