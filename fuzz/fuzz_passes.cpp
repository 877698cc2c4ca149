// libFuzzer target: every input is a source text run through the whole chain of passes, as
// the driver runs it between its two prompts. Standard input is at its end, so every pause
// returns at once, and standard output goes nowhere, so only faults are seen.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <streambuf>
#include <string>

#include "driver.h"

namespace {
// Swallows everything written to it without ever failing the stream.
class NullBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type ch) override { return traits_type::not_eof(ch); }
  std::streamsize xsputn(const char_type*, std::streamsize count) override { return count; }
};

// Has nothing to read: the base class reports the end of input on every read.
class EmptyBuffer : public std::streambuf {};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  NullBuffer output;
  EmptyBuffer input;
  std::streambuf* const oldOut = std::cout.rdbuf(&output);
  std::streambuf* const oldIn = std::cin.rdbuf(&input);
  std::cin.clear();
  std::cout.clear();

  RunPasses(std::string(reinterpret_cast<const char*>(data), size));

  std::cout.rdbuf(oldOut);
  std::cin.rdbuf(oldIn);
  std::cin.clear();
  return 0;
}
