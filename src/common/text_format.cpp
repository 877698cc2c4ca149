// Number fields for the console output, the memory image and the data lines. The padded fields
// and the fields appended to strings are rare enough to be written out of line; the fields of
// every row are inline in the header.
#include "text_format.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {
// Room for the digits of any 32-bit hexadecimal or 64-bit decimal number, sign included.
constexpr std::size_t kFieldSize = 24;
static_assert(kFieldSize >= kDecimalDigits && kFieldSize >= kHexDigitCount);

// Appends the field that format writes in a field of width places: a width past kFieldSize is
// made up of fill characters appended first.
template <typename Format>
void AppendField(std::string& out, int32_t width, char fill, Format format) {
  if (width > static_cast<int32_t>(kFieldSize)) {
    out.append(static_cast<std::size_t>(width) - kFieldSize, fill);
    width = static_cast<int32_t>(kFieldSize);
  }
  char field[kFieldSize];
  out.append(field, format(field, width));
}
}  // namespace

char* FormatDecimal(char* at, int64_t value, int32_t width) {
  char digits[kDecimalDigits];
  const char* const end = std::to_chars(digits, digits + kDecimalDigits, value).ptr;
  const auto length = static_cast<int32_t>(end - digits);
  if (width > length) {
    std::fill_n(at, width - length, ' ');
    at += width - length;
  }
  std::memcpy(at, digits, static_cast<std::size_t>(length));
  return at + length;
}

void AppendHex(std::string& out, uint32_t value, int32_t minDigits) {
  AppendField(out, minDigits, '0',
              [value](char* at, int32_t width) { return FormatHex(at, value, width); });
}

void AppendDecimal(std::string& out, int64_t value, int32_t width) {
  AppendField(out, width, ' ', [value](char* at, int32_t fieldWidth) {
    return FormatDecimal(at, value, fieldWidth);
  });
}

DecimalCounter::DecimalCounter(std::size_t width, uint64_t first) {
  text_.fill(' ');
  char digits[kDecimalDigits];
  const char* const end = std::to_chars(digits, digits + kDecimalDigits, first).ptr;
  const auto length = static_cast<std::size_t>(end - digits);
  std::memcpy(text_.data() + kDecimalDigits - length, digits, length);
  start_ = kDecimalDigits - std::max(std::min(width, kDecimalDigits), length);
}
