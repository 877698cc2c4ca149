// Reading the operator's keys: what each read takes from standard input and what it leaves.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "console_capture.h"
#include "console_in.h"

namespace {
TEST(ReadWord, TakesOneWordAndLeavesWhatFollowsIt) {
  const struct {
    std::string typed;
    std::string word;
    int next;  // the character that the next read gets
  } kCases[] = {
      {"prog\n", "prog", '\n'},
      {" \t\n\nprog x\n", "prog", ' '},
      {"y out\n", "y", ' '},
      {"\n\n", "", std::char_traits<char>::eof()},
      {"", "", std::char_traits<char>::eof()},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.typed);
    ConsoleCapture console(c.typed);
    EXPECT_EQ(c.word, ReadWord());
    EXPECT_EQ(c.next, std::cin.get());
    EXPECT_EQ("", console.Text());
  }
}

TEST(WaitForKey, TakesTwoCharactersAndPrintsNothing) {
  ConsoleCapture console("\n\nz");
  WaitForKey();
  EXPECT_EQ("", console.Text());
  EXPECT_EQ('z', std::cin.get());
}
}  // namespace
