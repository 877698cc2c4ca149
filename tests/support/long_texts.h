// Texts for the cases of parts and lines longer than the room of a row, and programs of many
// lines.
#pragma once

#include <cstddef>
#include <string>

// A text of size letters, cycling through the alphabet from first: a piece that is copied from
// the wrong place, cut or written twice shows in a comparison.
inline std::string CyclingText(std::size_t size, char first = 'a') {
  std::string text(size, ' ');
  for (std::size_t i = 0; i < size; ++i)
    text[i] = static_cast<char>('a' + (static_cast<std::size_t>(first - 'a') + i) % 26);
  return text;
}

// A program of that many HLT lines between .ORG and .END.
inline std::string HaltProgram(int lines) {
  std::string source = ".ORG 0x0\n";
  for (int i = 0; i < lines; ++i)
    source += "HLT\n";
  return source + ".END\n";
}

// The image of HaltProgram(lines): one word 0400 a line.
inline std::string HaltImage(int lines) {
  std::string image = "v2.0 raw\n";
  for (int i = 0; i < lines; ++i)
    image += "0400\n";
  return image;
}
