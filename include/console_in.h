// Reading the operator's keys from standard input. Standard input is tied to standard output,
// so every read shows what was written before it.
#pragma once

#include <string>

// console_in.cpp
// One word typed at a prompt: white space before it is skipped, and the white space after it
// stays unread. Empty at the end of input.
std::string ReadWord();
// Reads one character from standard input, then one more that is discarded.
void WaitForKey();
