// The messages of the number conversions as tests expect them, word for word, and a helper to
// repeat a text.
#pragma once

#include <string>

// CharToInt's message for a character that is no hexadecimal digit.
inline const std::string kBadDigitMessage =
    "\nCharToInt ERROR: the character is out of [0-9a-f] range!\n";

inline std::string Repeat(const std::string& text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i)
    out += text;
  return out;
}

// BinTextToInt's message for a text of the given length whose first two characters are start.
inline std::string NotBinary(const std::string& length, const std::string& start) {
  return "BinTextToInt Error: this is not a string with 32 bit binary value!\n"
         "Length of string is: " +
         length + ", first two characters are " + start + ";\n";
}

// HexTextToInt's message for a text of the given length in none of its forms.
inline std::string NotHexForm(const std::string& length, const std::string& text) {
  return "HexTextToInt Error: this is not a string with 8-digit hexadecimal value!\n"
         "Length of string is: " +
         length + ", the string is: \"" + text + "\".\n";
}

// DecTextToInt's message for a text that is no decimal number, passed from caller.
inline std::string NotDecimal(const std::string& text, const std::string& caller) {
  return "DecTextToInt Error! The value " + text + ", passed from \"" + caller +
         "\" function, is not a decimal number!\t-- will be replaced with 0.\n";
}
