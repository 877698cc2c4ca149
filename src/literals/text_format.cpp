// Number formatting for the listings, the memory image and the data lines. Each helper appends
// to a buffer the caller owns, so a row costs no allocation once the buffer has grown.
#include "literals.h"

#include <algorithm>
#include <cstring>
#include <iostream>

namespace {
constexpr std::size_t kChunkSize = 1 << 16;
// The room that FormatDecimal always writes: the widest 64-bit decimal number with its sign.
constexpr int32_t kDecimalRoom = 20;
constexpr char kBlanks[] = "                    ";
static_assert(sizeof kBlanks == kDecimalRoom + 1);
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";
// Room for the digits of any 32-bit hexadecimal or 64-bit decimal number, sign included.
constexpr std::size_t kFieldSize = 24;
// Writes count fill characters at `at`.
void FillField(char* at, char fill, int32_t count) {
  std::fill_n(at, count, fill);
}
}  // namespace

char* FormatDecimalField(char* at, int64_t value, int32_t width) {
  // The digits go from the right into a field of blanks, two at a time; the field's share of
  // it is then copied in a fixed block.
  uint64_t magnitude =
      value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  char field[2 * kDecimalRoom] = {};
  std::memcpy(field, kBlanks, kDecimalRoom);
  char* const fieldEnd = field + kDecimalRoom;
  char* digit = fieldEnd;
  while (magnitude >= 100) {
    const auto pair = static_cast<std::size_t>(magnitude % 100) * 2;
    magnitude /= 100;
    *--digit = kDigitPairs[pair + 1];
    *--digit = kDigitPairs[pair];
  }
  if (magnitude >= 10) {
    const auto pair = static_cast<std::size_t>(magnitude) * 2;
    *--digit = kDigitPairs[pair + 1];
    *--digit = kDigitPairs[pair];
  } else {
    *--digit = static_cast<char>('0' + magnitude);
  }
  if (value < 0)
    *--digit = '-';
  const auto length = static_cast<int32_t>(fieldEnd - digit);
  if (width > kDecimalRoom) {
    FillField(at, ' ', width - kDecimalRoom);
    at += width - kDecimalRoom;
  }
  const int32_t shown = std::min(std::max(width, length), kDecimalRoom);
  std::memcpy(at, fieldEnd - shown, kDecimalRoom);
  return at + shown;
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
