// Texts for the cases of parts and lines longer than the room of a row.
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
