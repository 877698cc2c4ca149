// Number literal conversions and the number formatting every listing shares.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// number_literals.cpp
// Value of one lowercase hexadecimal digit; 16, after a message, for any other character.
int32_t CharToInt(char character);
int32_t BinTextToInt(std::string_view text);
int32_t HexTextToInt(std::string_view text);
// callerName only goes into the message of a refused text.
int32_t DecTextToInt(std::string_view value, std::string_view callerName);
// groupCount 16-bit groups of a "0x" text, the most significant first.
std::vector<int32_t> LongHexTextToInt(std::string_view text, int32_t groupCount);

// text_format.cpp
// Appends value in lowercase hexadecimal, at least minDigits digits, zero-filled.
void AppendHex(std::string& out, uint32_t value, int32_t minDigits);
// Appends value in decimal, right-aligned in a field of width blanks (0: unpadded).
void AppendDecimal(std::string& out, int64_t value, int32_t width = 0);
// The same two fields written at `at`, for rows built in a local array before one append;
// each returns the end of the field. Room needed: max(minDigits, 8) characters for FormatHex,
// and max(width, 20) for FormatDecimal, which writes all of it whatever the field's width.
char* FormatDecimalField(char* at, int64_t value, int32_t width);
// Inline for the one-digit counts that most rows have.
inline char* FormatDecimal(char* at, int64_t value, int32_t width = 0) {
  if (value >= 0 && value < 10 && width <= 1) {
    *at = static_cast<char>('0' + value);
    return at + 1;
  }
  return FormatDecimalField(at, value, width);
}
constexpr char kHexDigits[] = "0123456789abcdef";
// "000102...feff": the two digits of every byte.
inline constexpr std::array<char, 512> kHexPairs = [] {
  std::array<char, 512> pairs{};
  for (std::size_t byte = 0; byte < 256; ++byte) {
    pairs[2 * byte] = kHexDigits[byte >> 4];
    pairs[2 * byte + 1] = kHexDigits[byte & 0xfU];
  }
  return pairs;
}();

// Inline, as every row of a listing has one or more.
inline char* FormatHex(char* at, uint32_t value, int32_t minDigits) {
  // The fields of the listings and the image, when the value fills them at most: two digits
  // at a time, unrolled.
  if ((minDigits == 4 && value <= 0xffffU) || (minDigits == 6 && value <= 0xffffffU)) {
    for (int32_t pair = minDigits / 2 - 1; pair >= 0; --pair) {
      std::memcpy(at + 2 * pair, kHexPairs.data() + 2 * (value & 0xffU), 2);
      value >>= 8;
    }
    return at + minDigits;
  }
  const auto count = std::max<int32_t>(1, (std::bit_width(value) + 3) / 4);
  int32_t width = std::max(count, minDigits);
  if (width > 8) {
    std::memset(at, '0', static_cast<std::size_t>(width - 8));
    at += width - 8;
    width = 8;
  }
  // The digits are written from the right, two at a time; digits past the value are zeros.
  char* const end = at + width;
  char* digit = end;
  for (; width >= 2; width -= 2) {
    digit -= 2;
    std::memcpy(digit, kHexPairs.data() + 2 * (value & 0xffU), 2);
    value >>= 8;
  }
  if (width == 1)
    *--digit = kHexDigits[value & 0xfU];
  return end;
}

// Copies text to `at` and returns the end of the copy. Inline: the fixed texts of a row are
// then copied without a call, and a short part in two overlapping blocks.
inline char* FormatText(char* at, std::string_view text) {
  const std::size_t size = text.size();
  const char* const from = text.data();
  if (size > 16) {
    std::memcpy(at, from, size);
  } else if (size >= 8) {
    std::memcpy(at, from, 8);
    std::memcpy(at + size - 8, from + size - 8, 8);
  } else if (size >= 4) {
    std::memcpy(at, from, 4);
    std::memcpy(at + size - 4, from + size - 4, 4);
  } else if (size > 0) {
    at[0] = from[0];
    at[size / 2] = from[size / 2];
    at[size - 1] = from[size - 1];
  }
  return at + size;
}
// Writes out to standard output and empties it once it holds more than a chunk.
void FlushIfFull(std::string& out);
