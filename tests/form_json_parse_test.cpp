// Every text that JsonQuoted writes reads back, through an independent JSON
// parser, as the text it was given.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "form/json_text.h"

namespace {

std::string ReadBack(const std::string& quoted) {
  return nlohmann::json::parse(quoted).get<std::string>();
}

TEST(JsonQuoted, ReadsBackAsEveryAsciiCharacter) {
  for (int c = 0; c < 0x80; ++c) {
    const std::string text = std::string("a").append(1, static_cast<char>(c)).append("b");
    EXPECT_EQ(text, ReadBack(form::JsonQuoted(text))) << "character " << c;
  }
}

// Random texts of ASCII and UTF-8 sequences, control characters often.
TEST(JsonQuoted, ReadsBackAsRandomTexts) {
  std::mt19937 rng(20261225);
  const std::string pieces[] = {
      "\"",   "\\", "\n", "\r",  "\t",       std::string(1, '\0'), "\x1f",
      "\x7f", "u",  "/",  "1,5", "\xC2\xA0", "\xE3\x80\x80",       "\xF0\x9F\x94\x8B"};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    for (int i = round % 40; i > 0; --i) text += pieces[pick(rng)];
    ASSERT_EQ(text, ReadBack(form::JsonQuoted(text)));
  }
}

}  // namespace
