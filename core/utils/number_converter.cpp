#include "core/utils/number_converter.h"

#include <array>
#include <string_view>

namespace Orvane::Core::Runtime::Utils {
namespace {

constexpr int32_t baseCount = 26;
constexpr char offset = 'A';

int GetMaxLength(NumberLengthType type) {
  switch (type) {
    case NumberLengthType::Short:
      return 3;
    case NumberLengthType::Medium:
      return 6;
    case NumberLengthType::Long:
      return 9;
    case NumberLengthType::VeryLong:
      return 12;
  }
  return 3;
}

std::string GetUnit(int k) {
  static constexpr std::array<std::string_view, 4> kNamed{"K", "M", "B", "T"};
  if (k >= 1 && k <= 4) return std::string(kNamed[k - 1]);
  return NumberConverter::ConvertToString(k - 5);
}

// The sign stays outside the groups: -123456 -> "-123,456"
std::string FormatBigNumberWithComma(std::string_view text) {
  std::string grouped;
  grouped.reserve(text.size() + text.size() / 3);
  if (text.starts_with('-')) {
    grouped += '-';
    text.remove_prefix(1);
  }
  size_t group = text.size() % 3 == 0 ? 3 : text.size() % 3;
  for (size_t i = 0; i < text.size(); i += group, group = 3) {
    if (i > 0) grouped += ',';
    grouped.append(text.substr(i, group));
  }
  return grouped;
}

// The number in units of 1000^k with two decimals, k chosen so the whole part is 1 to 999
std::string FormatBigNumberToWord(std::string_view text) {
  const int length = static_cast<int>(text.size());
  int k = length / 3;
  if (length % 3 == 0 && length > 5) --k;
  // Dropping the last 3k - 2 digits divides by 10^(3k - 2), truncating as integer division does;
  // what is left counts hundredths of the unit
  std::string_view hundredths = text.substr(0, length - (3 * k - 2));
  std::string word;
  word.reserve(16);
  if (hundredths.starts_with('-')) {
    word += '-';
    hundredths.remove_prefix(1);
  }
  // Padded to three digits, so "5" hundredths reads 0.05; at most three digits stand before the
  // point, so no group separator is ever needed
  std::string digits(hundredths.size() < 3 ? 3 - hundredths.size() : 0, '0');
  digits.append(hundredths);
  word.append(digits, 0, digits.size() - 2);
  std::string_view decimals = std::string_view(digits).substr(digits.size() - 2);
  while (!decimals.empty() && decimals.back() == '0') decimals.remove_suffix(1);
  if (!decimals.empty()) {
    word += '.';
    word.append(decimals);
  }
  word += ' ';
  word += GetUnit(k);
  return word;
}

}  // namespace

std::string NumberConverter::ToStringN0(const boost::multiprecision::cpp_int& number,
                                        NumberLengthType type) {
  const std::string text = number.str();
  if (static_cast<int>(text.size()) <= GetMaxLength(type)) return FormatBigNumberWithComma(text);
  return FormatBigNumberToWord(text);
}

std::string NumberConverter::ConvertToString(int32_t n) {
  if (n < 0) return {};
  return std::string(static_cast<size_t>(n / baseCount + 2),
                     static_cast<char>(offset + n % baseCount));
}

}  // namespace Orvane::Core::Runtime::Utils
