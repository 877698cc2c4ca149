// The console's output buffer: what reaches standard output, in which order and when.
#include <gtest/gtest.h>

#include <cstddef>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console_capture.h"
#include "console_out.h"
#include "long_texts.h"
#include "text_format.h"

namespace {
// Refuses every character written to it, as a full device does.
class FullBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

void WriteField(ConsoleOut& out, std::string_view text) {
  out.Commit(FormatText(out.Room(text.size()), text));
}
}  // namespace

TEST(ConsoleOut, KeepsFieldsTextsAndStreamedTextsInOrderUntilItEnds) {
  ConsoleCapture console;
  {
    ConsoleOut out;
    WriteField(out, "abc");
    out.Write("def");
    // Written with std::cout while the buffer lives: it goes through the buffer, in its place.
    std::cout << "ghi" << 42 << '\n';
    WriteField(out, "jkl");
    EXPECT_EQ("", console.Text());
  }
  EXPECT_EQ("abcdefghi42\njkl", console.Text());
}

TEST(ConsoleOut, EmptiesItselfBeforeEveryReadFromStandardInput) {
  ConsoleCapture console("xy");
  {
    ConsoleOut out;
    out.Write("Enter:\t");
    EXPECT_EQ('x', std::cin.get());
    EXPECT_EQ("Enter:\t", console.Text());
    WriteField(out, "more");
    std::cout << "\nPress any key to continue.\n";
    EXPECT_EQ('y', std::cin.get());
    EXPECT_EQ("Enter:\tmore\nPress any key to continue.\n", console.Text());
  }
  EXPECT_EQ("Enter:\tmore\nPress any key to continue.\n", console.Text());
}

TEST(ConsoleOut, WritesToStandardOutputsBufferOfItsTimeAndPutsItBack) {
  ConsoleCapture first;
  {
    ConsoleCapture second;
    std::streambuf* const before = std::cout.rdbuf();
    {
      ConsoleOut out;
      EXPECT_NE(before, std::cout.rdbuf());
      out.Write("to the second");
    }
    EXPECT_EQ(before, std::cout.rdbuf());
    EXPECT_EQ("to the second", second.Text());
  }
  {
    ConsoleOut out;
    out.Write("to the first");
  }
  EXPECT_EQ("to the first", first.Text());
}

TEST(ConsoleOut, KeepsTheStateOfStandardOutput) {
  ConsoleCapture console;
  std::cout.setstate(std::ios::failbit);
  {
    ConsoleOut out;
    EXPECT_TRUE(std::cout.fail());
    // A failed stream writes nothing, as before.
    std::cout << "lost";
    out.Write("kept");
  }
  EXPECT_TRUE(std::cout.fail());
  std::cout.clear();
  EXPECT_EQ("kept", console.Text());
}

TEST(ConsoleOut, LeavesStandardOutputFailedWhenAWriteFails) {
  FullBuffer full;
  std::streambuf* const former = std::cout.rdbuf(&full);
  {
    ConsoleOut out;
    out.Write("lost");
  }
  EXPECT_TRUE(std::cout.bad());
  std::cout.clear();
  {
    ConsoleOut out;
    // Too long to be kept: it goes to the full device at once.
    out.Write(CyclingText(ConsoleOut::kMaxRoom + 70000));
    EXPECT_TRUE(std::cout.bad());
  }
  std::cout.rdbuf(former);
  std::cout.clear();
}

// Refuses the one write it is told to and takes every other, as a pipe that is full for a while
// does; keeps what it took, and how much of it the last flush passed on, as a buffer that holds
// text until it is flushed does.
class FlakyBuffer : public std::streambuf {
 public:
  explicit FlakyBuffer(int refusedWrite) : refusedWrite_(refusedWrite) {}
  const std::string& Taken() const { return taken_; }
  std::string Flushed() const { return taken_.substr(0, flushedSize_); }
  int Writes() const { return writes_; }

 protected:
  int_type overflow(int_type character) override {
    if (IsRefused())
      return traits_type::eof();
    if (!traits_type::eq_int_type(character, traits_type::eof()))
      taken_ += traits_type::to_char_type(character);
    return traits_type::not_eof(character);
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    if (IsRefused())
      return 0;
    taken_.append(text, static_cast<std::size_t>(count));
    return count;
  }
  int sync() override {
    flushedSize_ = taken_.size();
    return 0;
  }

 private:
  bool IsRefused() { return ++writes_ == refusedWrite_; }

  int refusedWrite_;
  int writes_ = 0;
  std::string taken_;
  std::size_t flushedSize_ = 0;
};

// The shape of a run's console: texts of std::cout around buffers that hold rows, long texts
// and messages, with reads from standard input between them. Returns the whole text written.
std::string WriteLikeARun() {
  std::string whole;
  const auto say = [&whole](const std::string& text) {
    std::cout << text;
    whole += text;
  };
  const auto field = [&whole](ConsoleOut& out, const std::string& text) {
    WriteField(out, text);
    whole += text;
  };
  say("Parsing this string...\n\n");
  {
    ConsoleOut out;
    field(out, "row 0\n");
    const std::string longText = CyclingText(ConsoleOut::kMaxRoom + 100, 'l');
    out.Write(longText);
    whole += longText;
    say("a message between rows\n");
    std::cin.get();
    field(out, "row 1\n");
  }
  say("\nPress any key to continue.\n");
  std::cin.get();
  {
    ConsoleOut out;
    for (int row = 0; row < 20000; ++row)
      field(out, "row " + std::to_string(row) + "\n");
  }
  say("\nPress any key to exit the program.\n");
  std::cout.flush();
  return whole;
}

// Once a write fails, nothing more reaches the console: what arrived is the run's text up to
// the failure, whichever write it was.
TEST(ConsoleOut, SendsNothingMoreOnceAWriteFailed) {
  std::streambuf* const formerOut = std::cout.rdbuf();
  std::streambuf* const formerIn = std::cin.rdbuf();
  std::istringstream keys(std::string(8, '\n'));
  std::cin.rdbuf(keys.rdbuf());
  std::string whole;
  int writes = 0;
  for (int refused = 0; refused == 0 || refused <= writes + 1; ++refused) {
    SCOPED_TRACE(refused);
    FlakyBuffer console(refused);
    std::cout.rdbuf(&console);
    whole = WriteLikeARun();
    const bool isRefused = 0 < refused && refused <= console.Writes();
    EXPECT_EQ(isRefused, std::cout.bad());
    if (refused == 0)
      writes = console.Writes();
    // Compared without printing texts of a megabyte when they differ.
    const std::string& taken = console.Taken();
    EXPECT_TRUE(whole.starts_with(taken)) << "not a prefix, " << taken.size() << " characters";
    EXPECT_TRUE(isRefused ? whole.size() > taken.size() : whole.size() == taken.size())
        << taken.size() << " of " << whole.size() << " characters";
    std::cout.rdbuf(formerOut);
    std::cout.clear();
    keys.clear();
    keys.seekg(0);
  }
  EXPECT_LT(4, writes);
  std::cin.rdbuf(formerIn);
  std::cin.clear();
}

// A flush is passed on to the buffer below until a write fails, and never after: what that
// buffer still holds then is never sent.
TEST(ConsoleOut, PassesNoFlushOnOnceAWriteFailed) {
  FlakyBuffer console(3);
  std::streambuf* const former = std::cout.rdbuf(&console);
  {
    ConsoleOut out;
    out.Write("before");
    EXPECT_EQ(0, std::cout.rdbuf()->pubsync());
    EXPECT_EQ("before", console.Flushed());
    // The chunk is nearly full: the long text sends the chunk first (held below), then itself
    // (refused).
    out.Write(CyclingText((std::size_t{1} << 16) - 10));
    out.Write(CyclingText(ConsoleOut::kMaxRoom, 'k'));
    EXPECT_TRUE(std::cout.bad());
    EXPECT_EQ(-1, std::cout.rdbuf()->pubsync());
    out.Write("after");
  }
  std::cout.flush();
  EXPECT_EQ("before", console.Flushed());
  std::cout.rdbuf(former);
  std::cout.clear();
}

// A row that outgrows its room, or a text written into the middle of a row, would overwrite
// fields or lose them; builds with assertions stop there.
TEST(ConsoleOutDeathTest, RefusesRowsOutsideTheirRoom) {
#ifdef NDEBUG
  GTEST_SKIP() << "assertions are off in this build";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    const char* name;
    void (*misuse)(ConsoleOut& out);
  } kCases[] = {
      {"room over the most", [](ConsoleOut& out) { out.Room(ConsoleOut::kMaxRoom + 1); }},
      {"commit past the room",
       [](ConsoleOut& out) {
         char* const at = out.Room(8);
         out.Commit(at + 9);
       }},
      {"text between room and commit",
       [](ConsoleOut& out) {
         char* const at = FormatText(out.Room(8), "row");
         std::cout << "between";
         out.Commit(at);
       }},
      {"a text put past the room",
       [](ConsoleOut& out) {
         char* at = out.Room(8);
         char* end = at + 9;
         out.PutText(at, end, "row", 1, 8);
       }},
      // The room's end is right, the place of the text is not.
      {"a text put after the row's end",
       [](ConsoleOut& out) {
         char* const at = out.Room(8);
         char* end = at + 4;
         out.PutText(at + 5, end, "row", 1, 8);
       }},
      {"a text put before the room",
       [](ConsoleOut& out) {
         out.Write("x");
         char* const at = out.Room(8);
         char* end = at + 8;
         out.PutText(at - 1, end, "row", 1, 8);
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_DEATH(
        {
          ConsoleCapture console;
          ConsoleOut out;
          c.misuse(out);
        },
        "");
  }
#endif
}

TEST(ConsoleOut, WritesALongTextStraightThroughAfterWhatCameBefore) {
  const std::string longText = CyclingText(100000, 'k');
  ConsoleCapture console;
  {
    ConsoleOut out;
    WriteField(out, "row\n");
    out.Write(longText);
    EXPECT_EQ("row\n" + longText, console.Text());
    WriteField(out, "next\n");
  }
  EXPECT_EQ("row\n" + longText + "next\n", console.Text());
}

TEST(ConsoleOut, WritesManyChunksWholeAndInOrder) {
  std::string expected;
  ConsoleCapture console;
  {
    ConsoleOut out;
    for (int row = 0; row < 60000; ++row) {
      const std::string text = "row " + std::to_string(row) + "\n";
      if (row % 997 == 0) {
        std::cout << "message " << row << '\n';
        expected += "message " + std::to_string(row) + "\n";
      }
      if (row % 5003 == 0) {
        const std::string longText = CyclingText(9000 + static_cast<std::size_t>(row), 'l');
        out.Write(longText);
        expected += longText;
      }
      WriteField(out, text);
      expected += text;
      // Single characters put one at a time, past every chunk's end.
      std::cout.put(static_cast<char>('a' + row % 26));
      expected += static_cast<char>('a' + row % 26);
    }
    // The chunks that were full have gone out already.
    EXPECT_LT(0u, console.Text().size());
    EXPECT_EQ(expected.substr(0, console.Text().size()), console.Text());
  }
  EXPECT_EQ(expected, console.Text());
}

TEST(ConsoleOut, PutsTextsOfEveryLengthIntoARowAndKeepsTheirSpare) {
  const struct {
    std::size_t window;
    std::size_t spare;
  } kCases[] = {{16, 1}, {16, 2}, {64, 15}, {256, 1}, {514, 2}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.window);
    std::string expected;
    ConsoleCapture console;
    {
      ConsoleOut out;
      char* at = out.Room(c.window);
      char* end = at + c.window;
      for (std::size_t size = 0; size <= 3 * c.window; ++size) {
        const std::string text = CyclingText(size, static_cast<char>('a' + size % 26));
        at = out.PutText(at, end, text, c.spare, c.window);
        // The spare characters after the text fit in the room.
        ASSERT_LE(c.spare, static_cast<std::size_t>(end - at));
        for (std::size_t i = 0; i < c.spare; ++i)
          *at++ = '|';
        expected += text + std::string(c.spare, '|');
      }
      out.Commit(at);
    }
    EXPECT_EQ(expected, console.Text());
  }
}
