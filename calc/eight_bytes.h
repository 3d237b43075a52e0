// Eight bytes of a text taken as one word, so that the reader passes over
// long runs of spaces and digits (a stray paste may be megabytes long) eight
// at a time. Each mask has the high bit set in every byte of its kind; the
// counts and tests below do not depend on the byte order.
#pragma once

#include <cstdint>
#include <cstring>

namespace calc::detail {

class EightBytes {
 public:
  static constexpr std::uint64_t kEvery = 0x8080808080808080;

  explicit EightBytes(const char* p) { std::memcpy(&word_, p, sizeof word_); }

  [[nodiscard]] bool AllSpaces() const { return word_ == kSpaces; }
  [[nodiscard]] bool AllZeros() const { return word_ == kZeros; }
  // '0' to '9': high nibble 3, low nibble at most 9.
  [[nodiscard]] std::uint64_t Digits() const {
    const std::uint64_t highNibbleIs3 = Equal(word_ & 0xF0F0F0F0F0F0F0F0, kZeros);
    const std::uint64_t lowNibbleAbove9 = ((word_ & 0x0F0F0F0F0F0F0F0F) + 0x0606060606060606) << 3;
    return highNibbleIs3 & ~lowNibbleAbove9 & kEvery;
  }
  [[nodiscard]] std::uint64_t Spaces() const { return Equal(word_, kSpaces); }
  [[nodiscard]] std::uint64_t NonZeroDigits() const { return Digits() & ~Equal(word_, kZeros); }
  // The bytes marked in a mask: the high bits moved down to the low bits and
  // summed in the top byte (std::popcount is a library call without -mpopcnt).
  static constexpr int Count(std::uint64_t mask) {
    return static_cast<int>(((mask >> 7) * 0x0101010101010101) >> 56);
  }

 private:
  static constexpr std::uint64_t kSpaces = 0x2020202020202020;
  static constexpr std::uint64_t kZeros = 0x3030303030303030;

  // The bytes of x equal to those of y.
  static constexpr std::uint64_t Equal(std::uint64_t x, std::uint64_t y) {
    constexpr std::uint64_t kLow = ~kEvery;
    const std::uint64_t d = x ^ y;
    return ~(((d & kLow) + kLow) | d | kLow);
  }

  std::uint64_t word_;
};

}  // namespace calc::detail
