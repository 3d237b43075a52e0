// Texts as JSON strings: what must be escaped is, and nothing else changes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "form/json_text.h"

namespace {

struct JsonCase {
  const char* name;
  std::string text;
  std::string quoted;
};

void PrintTo(const JsonCase& c, std::ostream* os) { *os << c.name; }

class JsonQuotedTable : public ::testing::TestWithParam<JsonCase> {};

TEST_P(JsonQuotedTable, EscapesWhatJsonRequires) {
  EXPECT_EQ(GetParam().quoted, form::JsonQuoted(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JsonQuotedTable,
    ::testing::Values(JsonCase{"Empty", "", R"("")"},
                      JsonCase{"Plain", "Battery DOD", R"("Battery DOD")"},
                      JsonCase{"Quotes", R"(say "12")", R"("say \"12\"")"},
                      JsonCase{"Backslashes", R"(C:\temp\)", R"("C:\\temp\\")"},
                      JsonCase{"BackslashBeforeQuote", R"(\")", R"("\\\"")"},
                      JsonCase{"Newlines", "Division by zero.\nBattery Voltage\r\n",
                               R"("Division by zero.\nBattery Voltage\r\n")"},
                      JsonCase{"Tab", "a\tb", R"("a\tb")"},
                      JsonCase{"OtherControls", std::string("\0\x01\x1b[2J\x1f", 7),
                               R"("\u0000\u0001\u001b[2J\u001f")"},
                      // Above the control characters everything passes as it is: the
                      // delete character, a slash, and UTF-8 (a no-break space, Thai).
                      JsonCase{"NotEscaped", "\x7f/ \xC2\xA0\xE0\xB8\x81",
                               "\"\x7f/ \xC2\xA0\xE0\xB8\x81\""}));

}  // namespace
