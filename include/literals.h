// Number literal conversions: digit characters and hexadecimal, binary and decimal texts to
// integers, each refused text reported on the console and read as 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The longest "0x" and "0b" texts that HexTextToInt and BinTextToInt accept, prefix included:
// the prefix and the 8 hexadecimal or 32 binary digits of a 32-bit value, the width of their
// result. A longer text would lose its high digits, so the conversions refuse it.
constexpr std::size_t kLongestHexText = 10;
constexpr std::size_t kLongestBinText = 34;

// number_literals.cpp
// Value of one lowercase hexadecimal digit; 16, after a message, for any other character.
int32_t CharToInt(char character);
int32_t BinTextToInt(std::string_view text);
int32_t HexTextToInt(std::string_view text);
// callerName only goes into the message of a refused text.
int32_t DecTextToInt(std::string_view value, std::string_view callerName);
// groupCount 16-bit groups of a "0x" text, the most significant first.
std::vector<int32_t> LongHexTextToInt(std::string_view text, int32_t groupCount);
