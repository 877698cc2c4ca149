// Number formatting for the listings, the memory image and the data lines. Each helper appends
// to a buffer the caller owns, so a row costs no allocation once the buffer has grown.
#include "literals.h"

#include <charconv>
#include <iostream>

namespace {
constexpr std::size_t kChunkSize = 1 << 16;
constexpr char kHexDigits[] = "0123456789abcdef";
// Room for the digits of any 32-bit hexadecimal or 64-bit decimal number, sign included.
constexpr std::size_t kFieldSize = 24;
}  // namespace

void AppendHex(std::string& out, uint32_t value, int32_t minDigits) {
  // Digits are written from the right end of the field, so the text goes out in one append.
  char field[kFieldSize];
  char* first = field + kFieldSize;
  do {
    *--first = kHexDigits[value & 0xfU];
    value >>= 4U;
  } while (value != 0);
  const auto count = static_cast<int32_t>(field + kFieldSize - first);
  if (minDigits > count)
    out.append(static_cast<std::size_t>(minDigits - count), '0');
  out.append(first, field + kFieldSize);
}

void AppendDecimal(std::string& out, int64_t value, int32_t width) {
  char digits[kFieldSize];
  const std::to_chars_result result = std::to_chars(digits, digits + kFieldSize, value);
  const auto length = static_cast<int32_t>(result.ptr - digits);
  if (width > length)
    out.append(static_cast<std::size_t>(width - length), ' ');
  out.append(digits, result.ptr);
}

void FlushIfFull(std::string& out) {
  if (out.size() < kChunkSize)
    return;
  std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
  out.clear();
}
