// Number formatting for the listings, the memory image and the data lines. Each helper appends
// to a buffer the caller owns, so a row costs no allocation once the buffer has grown.
#include "literals.h"

#include <charconv>
#include <iostream>

namespace {
constexpr std::size_t kChunkSize = 1 << 16;
constexpr char kHexDigits[] = "0123456789abcdef";
}  // namespace

void AppendHex(std::string& out, uint32_t value, int32_t minDigits) {
  char digits[8];
  int32_t count = 0;
  do {
    digits[count++] = kHexDigits[value & 0xfU];
    value >>= 4U;
  } while (value != 0);
  for (int32_t i = count; i < minDigits; ++i)
    out.push_back('0');
  while (count > 0)
    out.push_back(digits[--count]);
}

void AppendDecimal(std::string& out, int64_t value, int32_t width) {
  char digits[24];
  const std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, value);
  const auto length = static_cast<int32_t>(result.ptr - digits);
  for (int32_t i = length; i < width; ++i)
    out.push_back(' ');
  out.append(digits, result.ptr);
}

void FlushIfFull(std::string& out) {
  if (out.size() < kChunkSize)
    return;
  std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
  out.clear();
}
