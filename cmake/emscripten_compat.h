// Included into every file of an Emscripten build: the libc++ of Debian's
// Emscripten 3.1.6 predates std::bit_cast, which its compiler (clang 14)
// provides as a builtin. Nothing here applies to any other standard library.
#pragma once

#include <bit>

#if defined(_LIBCPP_VERSION) && !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
