// Redirects standard output into a string and standard input from a given text for the life
// of the object, so a test can compare a pass's whole console output.
#pragma once

#include <iostream>
#include <sstream>
#include <string>

class ConsoleCapture {
 public:
  explicit ConsoleCapture(const std::string& input = "")
      : input_(input),
        oldOut_(std::cout.rdbuf(output_.rdbuf())),
        oldIn_(std::cin.rdbuf(input_.rdbuf())) {
    std::cin.clear();
  }
  ~ConsoleCapture() {
    // A failed write leaves std::cout bad; the next capture starts with a good stream.
    std::cout.clear();
    std::cout.rdbuf(oldOut_);
    std::cin.rdbuf(oldIn_);
    std::cin.clear();
  }
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

  // Everything written to standard output so far.
  std::string Text() const { return output_.str(); }
  // Returns the output so far and starts afresh.
  std::string Take() {
    std::string text = output_.str();
    output_.str("");
    return text;
  }

 private:
  std::ostringstream output_;
  std::istringstream input_;
  std::streambuf* oldOut_;
  std::streambuf* oldIn_;
};
