// Number literal conversions and the number formatting every listing shares.
#pragma once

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
char* FormatHex(char* at, uint32_t value, int32_t minDigits);
char* FormatDecimal(char* at, int64_t value, int32_t width = 0);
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
