// Number formatting for the listings, the memory image and the data lines. Each helper appends
// to a buffer the caller owns, so a row costs no allocation once the buffer has grown.
#include "literals.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <iostream>

namespace {
constexpr std::size_t kChunkSize = 1 << 16;
constexpr char kHexDigits[] = "0123456789abcdef";
// Room for the digits of any 32-bit hexadecimal or 64-bit decimal number, sign included.
constexpr std::size_t kFieldSize = 24;
// Writes count fill characters at `at`.
void FillField(char* at, char fill, int32_t count) {
  std::fill_n(at, count, fill);
}
}  // namespace

char* FormatHex(char* at, uint32_t value, int32_t minDigits) {
  // The digits are counted first, so they are written in place, from the right.
  const auto count = std::max<int32_t>(1, (std::bit_width(value) + 3) / 4);
  const int32_t width = std::max(count, minDigits);
  if (width > count)
    FillField(at, '0', width - count);
  char* const end = at + width;
  for (char* digit = end - count; digit != end; ++digit) {
    const auto shift = static_cast<uint32_t>(4 * (end - digit - 1));
    *digit = kHexDigits[(value >> shift) & 0xfU];
  }
  return end;
}

char* FormatDecimal(char* at, int64_t value, int32_t width) {
  uint64_t magnitude =
      value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  int32_t length = value < 0 ? 2 : 1;
  for (uint64_t rest = magnitude; rest >= 10; rest /= 10)
    ++length;
  if (width > length)
    FillField(at, ' ', width - length);
  char* const end = at + std::max(length, width);
  char* digit = end;
  do {
    *--digit = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0)
    *--digit = '-';
  return end;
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
