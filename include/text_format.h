// Number and text fields of the console output, the memory image and the data lines. Each
// Format function writes its field at `at`, nothing past it, and returns the field's end; each
// Append function appends the same field to a string. The inline functions below write the
// fields of every listing row, echo and image line: a hot path, measured with
// `valgrind --tool=callgrind` on a whole run, so a change to them is measured the same way.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// text_format.cpp
// Appends value in lowercase hexadecimal, at least minDigits digits, zero-filled.
void AppendHex(std::string& out, uint32_t value, int32_t minDigits);
// Appends value in decimal, right-aligned in a field of width blanks (0: unpadded).
void AppendDecimal(std::string& out, int64_t value, int32_t width = 0);
// Writes value in decimal, right-aligned in a field of width blanks; a wider number takes the
// places it needs.
char* FormatDecimal(char* at, int64_t value, int32_t width);

// The widest decimal field of a 64-bit number, its sign included.
constexpr std::size_t kDecimalDigits = 20;
// The widest hexadecimal field of a 32-bit number.
constexpr std::size_t kHexDigitCount = 8;

// Writes value in decimal, unpadded: at most kDecimalDigits characters.
inline char* FormatDecimal(char* at, int64_t value) {
  // One digit, the part count of nearly every listing row, is a single store.
  if (value >= 0 && value < 10) {
    *at = static_cast<char>('0' + value);
    return at + 1;
  }
  return std::to_chars(at, at + kDecimalDigits, value).ptr;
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

// The two digits of the low byte of value.
inline const char* HexPair(uint32_t value) {
  return kHexPairs.data() + 2 * static_cast<std::size_t>(value & 0xffU);
}

// Writes value in lowercase hexadecimal, at least minDigits digits, zero-filled: at most
// max(minDigits, kHexDigitCount) characters. Inline, as every row of a listing has one or more.
inline char* FormatHex(char* at, uint32_t value, int32_t minDigits) {
  // The fields of the listings, the image and the replaced names, when the value fills them at
  // most: a fixed count of digit pairs, with no count of the value's digits.
  if ((minDigits == 2 && value <= 0xffU) || (minDigits == 4 && value <= 0xffffU) ||
      (minDigits == 6 && value <= 0xffffffU)) {
    for (std::ptrdiff_t pair = minDigits / 2 - 1; pair >= 0; --pair) {
      std::memcpy(at + 2 * pair, HexPair(value), 2);
      value >>= 8;
    }
    return at + minDigits;
  }
  const auto count = std::max<int32_t>(1, static_cast<int32_t>((std::bit_width(value) + 3) / 4));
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
    std::memcpy(digit, HexPair(value), 2);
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
  // Four to eight characters first: a row number, and most parts and names.
  if (size - 4 <= 4) {
    std::memcpy(at, from, 4);
    std::memcpy(at + size - 4, from + size - 4, 4);
  } else if (size < 4) {
    if (size >= 2) {
      std::memcpy(at, from, 2);
      std::memcpy(at + size - 2, from + size - 2, 2);
    } else if (size == 1) {
      *at = *from;
    }
  } else if (size <= 16) {
    std::memcpy(at, from, 8);
    std::memcpy(at + size - 8, from + size - 8, 8);
  } else {
    std::memcpy(at, from, size);
  }
  return at + size;
}

// A number counted up from 0 one at a time, kept as its decimal text right-aligned in a field
// of width blanks (a longer number takes the places it needs), for numbers that come in order:
// counting up costs a digit or two where a conversion costs a division for every two digits.
class DecimalCounter {
 public:
  // A width above kDecimalDigits counts as kDecimalDigits.
  explicit DecimalCounter(std::size_t width, uint64_t first = 0);

  // The field of the number: at most kDecimalDigits characters.
  std::string_view Text() const { return {text_.data() + start_, kDecimalDigits - start_}; }
  void CountUp() {
    std::size_t digit = kDecimalDigits - 1;
    while (text_[digit] == '9') {
      text_[digit] = '0';
      --digit;
    }
    if (text_[digit] == ' ') {
      text_[digit] = '1';
      start_ = std::min(start_, digit);
    } else {
      ++text_[digit];
    }
  }

 private:
  // Blanks, then the digits, which end at the end.
  std::array<char, kDecimalDigits> text_;
  // Where the field starts: at its first blank, or at the first digit of a wider number.
  std::size_t start_;
};
