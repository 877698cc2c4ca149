// Number formatting for the listings, the memory image and the data lines. Each helper appends
// to a buffer the caller owns, so a row costs no allocation once the buffer has grown.
#include "literals.h"

#include <algorithm>
#include <charconv>
#include <iostream>

namespace {
constexpr std::size_t kChunkSize = 1 << 16;
constexpr char kHexDigits[] = "0123456789abcdef";
// Room for the digits of any 32-bit hexadecimal or 64-bit decimal number, sign included.
constexpr std::size_t kFieldSize = 24;
}  // namespace

char* FormatHex(char* at, uint32_t value, int32_t minDigits) {
  // Digits are written from the right end of a field, then copied behind the zero fill.
  char field[kFieldSize];
  char* first = field + kFieldSize;
  do {
    *--first = kHexDigits[value & 0xfU];
    value >>= 4U;
  } while (value != 0);
  const auto count = static_cast<int32_t>(field + kFieldSize - first);
  if (minDigits > count)
    at = std::fill_n(at, minDigits - count, '0');
  return std::copy(first, field + kFieldSize, at);
}

char* FormatDecimal(char* at, int64_t value, int32_t width) {
  char digits[kFieldSize];
  const std::to_chars_result result = std::to_chars(digits, digits + kFieldSize, value);
  const auto length = static_cast<int32_t>(result.ptr - digits);
  if (width > length)
    at = std::fill_n(at, width - length, ' ');
  return std::copy(digits, result.ptr, at);
}

char* FormatText(char* at, std::string_view text) {
  return std::copy(text.begin(), text.end(), at);
}

void AppendHex(std::string& out, uint32_t value, int32_t minDigits) {
  if (minDigits > static_cast<int32_t>(kFieldSize)) {
    out.append(static_cast<std::size_t>(minDigits) - kFieldSize, '0');
    minDigits = static_cast<int32_t>(kFieldSize);
  }
  char field[kFieldSize];
  out.append(field, FormatHex(field, value, minDigits));
}

void AppendDecimal(std::string& out, int64_t value, int32_t width) {
  if (width > static_cast<int32_t>(kFieldSize)) {
    out.append(static_cast<std::size_t>(width) - kFieldSize, ' ');
    width = static_cast<int32_t>(kFieldSize);
  }
  char field[kFieldSize];
  out.append(field, FormatDecimal(field, value, width));
}

void FlushIfFull(std::string& out) {
  if (out.size() < kChunkSize)
    return;
  std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
  out.clear();
}
