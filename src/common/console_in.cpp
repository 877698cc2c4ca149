// The operator's keys: the words typed at the prompts and the two characters of a pause.
#include "console_in.h"

#include <iostream>

std::string ReadWord() {
  std::string word;
  std::cin >> word;
  return word;
}

void WaitForKey() {
  // At the end of input both reads return at once.
  std::cin.get();
  std::cin.get();
}
