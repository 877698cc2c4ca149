// Number literal conversions: hexadecimal digits, "0x" and "0b" texts and decimal texts to
// signed 32-bit values. A refused text is reported and gives 0; a bad digit is reported by
// CharToInt and the conversion goes on with its value 16. Digit values are shifted and ORed as
// unsigned 32-bit patterns, so bits pushed past bit 31 are simply lost.
#include "literals.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <string_view>
#include <vector>

namespace {
constexpr int64_t kInt32Max = 2147483647;
constexpr int64_t kInt32MinMagnitude = 2147483648;

// ORs the digit values of digits into one pattern, the last digit lowest, each shifted by
// bitsPerDigit times its position from the right.
int32_t DigitsToInt(std::string_view digits, uint32_t bitsPerDigit) {
  uint32_t pattern = 0;
  uint32_t shift = 0;
  for (std::size_t i = digits.size(); i > 0; --i) {
    pattern |= static_cast<uint32_t>(CharToInt(digits[i - 1])) << shift;
    shift += bitsPerDigit;
  }
  return static_cast<int32_t>(pattern);
}

// True when text is open + a "0x" text of at most kLongestHexText characters + close.
bool IsWrappedHex(std::string_view text, std::string_view open, std::string_view close) {
  const std::size_t frame = open.size() + 2 + close.size();
  return text.size() >= frame && text.size() <= open.size() + kLongestHexText + close.size() &&
         text.starts_with(open) && text.ends_with(close) && text[open.size()] == '0' &&
         text[open.size() + 1] == 'x';
}

struct HexForm {
  std::string_view open;
  std::string_view close;
};
// Tested in this order.
constexpr HexForm kHexForms[] = {{"", ""}, {"[", "]"}, {"{", "}"}, {"[[", "]]"}, {"{{", "}}"}};
}  // namespace

int32_t CharToInt(char character) {
  if (character >= '0' && character <= '9')
    return character - '0';
  if (character >= 'a' && character <= 'f')
    return character - 'a' + 10;
  std::cout << "\nCharToInt ERROR: the character is out of [0-9a-f] range!\n";
  return 16;
}

int32_t BinTextToInt(std::string_view text) {
  if (text.size() < 2 || text.size() > kLongestBinText || text[0] != '0' || text[1] != 'b') {
    std::cout << "BinTextToInt Error: this is not a string with 32 bit binary value!\n"
              << "Length of string is: " << text.size() << ", first two characters are "
              << text.substr(0, 2) << ";\n";
    return 0;
  }
  return DigitsToInt(text.substr(2), 1);
}

int32_t HexTextToInt(std::string_view text) {
  if (text.size() < 2) {
    std::cout << "HexTextToInt Error: the string is too short: only " << text.size()
              << " characters!\n";
    return 0;
  }
  for (const HexForm& form : kHexForms) {
    if (IsWrappedHex(text, form.open, form.close)) {
      const std::size_t first = form.open.size() + 2;
      return DigitsToInt(text.substr(first, text.size() - first - form.close.size()), 4);
    }
  }
  std::cout << "HexTextToInt Error: this is not a string with 8-digit hexadecimal value!\n"
            << "Length of string is: " << text.size() << ", the string is: \"" << text << "\".\n";
  return 0;
}

int32_t DecTextToInt(std::string_view value, std::string_view callerName) {
  const bool isNegative = !value.empty() && value[0] == '-';
  const std::string_view digits = isNegative ? value.substr(1) : value;
  // The magnitude stops growing once it passes every bound, so any length of text is safe.
  int64_t magnitude = 0;
  for (const char character : digits) {
    if (character < '0' || character > '9') {
      std::cout << "DecTextToInt Error! The value " << value << ", passed from \"" << callerName
                << "\" function, is not a decimal number!\t-- will be replaced with 0.\n";
      return 0;
    }
    if (magnitude <= kInt32MinMagnitude)
      magnitude = magnitude * 10 + (character - '0');
  }
  if (isNegative)
    return static_cast<int32_t>(-std::min(magnitude, kInt32MinMagnitude));
  return static_cast<int32_t>(std::min(magnitude, kInt32Max));
}

std::vector<int32_t> LongHexTextToInt(std::string_view text, int32_t groupCount) {
  std::vector<int32_t> groups(static_cast<std::size_t>(std::max(groupCount, 0)), 0);
  // The two leading characters are the "0x" that every caller has already checked.
  std::string_view digits = text.size() < 2 ? std::string_view() : text.substr(2);
  char groupText[6] = {'0', 'x', '0', '0', '0', '0'};
  for (std::size_t k = groups.size(); k > 0; --k) {
    const std::size_t groupLength = std::min<std::size_t>(digits.size(), 4);
    std::string_view group = "0000";
    if (groupLength > 0)
      group = digits.substr(digits.size() - groupLength);
    group.copy(groupText + 2, group.size());
    groups[k - 1] = HexTextToInt(std::string_view(groupText, 2 + group.size()));
    digits.remove_suffix(groupLength);
  }
  return groups;
}
