// What the game uses of C++20 and emscripten 3.1.6's libc++ 13 does not have yet: a few
// std::ranges algorithms and std::from_chars of floating point. The browser build includes
// this ahead of every C++ file (cmake/WebDependencies.cmake).
#pragma once

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>

namespace std {

// As the standard one: no leading space or '+', no hexadecimal without being asked, and
// `value` untouched when nothing or too large a number was read
template <class Float, class Parse>
from_chars_result FromCharsFloat(const char* first, const char* last, Float& value, Parse parse) {
  const char* digits = first != last && *first == '-' ? first + 1 : first;
  if (digits == last || !(*digits == '.' || *digits == 'i' || *digits == 'I' || *digits == 'n' ||
                          *digits == 'N' || (*digits >= '0' && *digits <= '9'))) {
    return {first, errc::invalid_argument};
  }
  // strtod would read "0x1p3" whole; from_chars reads the "0"
  if (last - digits > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    value = digits == first ? Float(0) : -Float(0);
    return {digits + 1, errc()};
  }
  const string text(first, last);
  char* end = nullptr;
  errno = 0;
  const Float read = parse(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  if (errno == ERANGE) return {first + (end - text.c_str()), errc::result_out_of_range};
  value = read;
  return {first + (end - text.c_str()), errc()};
}

inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return FromCharsFloat(first, last, value,
                        [](const char* text, char** end) { return std::strtod(text, end); });
}

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return FromCharsFloat(first, last, value,
                        [](const char* text, char** end) { return std::strtof(text, end); });
}

}  // namespace std

namespace std::ranges {

template <class Range, class T>
auto find(Range&& range, const T& value) {
  return std::find(std::begin(range), std::end(range), value);
}

template <class Range, class Predicate>
auto find_if(Range&& range, Predicate predicate) {
  return std::find_if(std::begin(range), std::end(range), predicate);
}

template <class Range, class Out, class Predicate>
auto copy_if(Range&& range, Out out, Predicate predicate) {
  return std::copy_if(std::begin(range), std::end(range), out, predicate);
}

template <class Range, class Compare = std::less<>, class Projection = std::identity>
void sort(Range&& range, Compare compare = {}, Projection projection = {}) {
  std::sort(std::begin(range), std::end(range), [&](const auto& a, const auto& b) {
    return std::invoke(compare, std::invoke(projection, a), std::invoke(projection, b));
  });
}

template <class Range, class T, class Compare = std::less<>, class Projection = std::identity>
bool binary_search(Range&& range, const T& value, Compare compare = {},
                   Projection projection = {}) {
  auto end = std::end(range);
  auto found =
      std::lower_bound(std::begin(range), end, value, [&](const auto& element, const T& v) {
        return std::invoke(compare, std::invoke(projection, element), v);
      });
  return found != end && !std::invoke(compare, value, std::invoke(projection, *found));
}

}  // namespace std::ranges
