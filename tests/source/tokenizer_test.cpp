#include <gtest/gtest.h>

#include "console_capture.h"
#include "source.h"
#include "table_builders.h"

using Lines = std::vector<std::vector<std::string>>;

TEST(RemoveEmptyLinesTest, DropsEmptyBlankAndCommentLines) {
  EXPECT_EQ(RemoveEmptyLines("a\n\n  \n\t \n# c\n; c\n  ; c\nlast"), "a\n  ; c\nlast\n");
  EXPECT_EQ(RemoveEmptyLines(""), "");
  EXPECT_EQ(RemoveEmptyLines("\n\n# only\n"), "");
  // Only blanks and tabs are blank: a carriage return or NUL keeps its line.
  EXPECT_EQ(RemoveEmptyLines(" \r\n\0\n"), " \r\n");
  EXPECT_EQ(RemoveEmptyLines(std::string(" \0 \n", 4)), std::string(" \0 \n", 4));
}

TEST(FileToStructTest, SplitsLinesIntoParts) {
  const struct {
    std::string line;
    std::vector<std::string> parts;
  } kCases[] = {
      {"LD a0 b0", {"LD", "a0", "b0"}},
      {"LD  a0", {"LD", "a0"}},
      {"LD\ta0,b0", {"LD", "a0,b0"}},
      {"x: .BYTE \"a b\"", {"x:", ".BYTE", "\"a b\""}},
      {"LD a0 b0 ; note", {"LD", "a0", "b0"}},
      {"LD a0;x", {"LD", "a0;x"}},
      {"x:", {"x:"}},
      {"x: ", {"x:"}},
      {"\"a\\\"b\"", {"\"a\\\"b\""}},
      {"a\\\"b c", {"a\\\"b", "c"}},
      {"x: .BYTE \"a;b\" ; c", {"x:", ".BYTE", "\"a;b\""}},
      {".BYTE \"\"", {".BYTE", "\"\""}},
      {"ab\"c d\"e", {"ab\"c d\"e"}},
      {"\"#x\" y", {"\"#x\"", "y"}},
      {"a #b c", {"a"}},
      {std::string("a\0b", 3), {"a", "b"}},
      {"A\r", {"A\r"}},
  };
  for (const auto& c : kCases) {
    ConsoleCapture console;
    const SOURCE table = FileToStruct(c.line + "\n");
    ASSERT_EQ(table.lineCount, 1) << c.line;
    EXPECT_EQ(PartsOf(table), Lines{c.parts}) << c.line;
    EXPECT_EQ(table.address, std::vector<uint32_t>{0});
    EXPECT_EQ(console.Text(), "");
  }
}

TEST(FileToStructTest, IndentedCommentIsALineWithoutParts) {
  const SOURCE table = FileToStruct("   ; note\nHLT\n");
  ASSERT_EQ(table.lineCount, 2);
  EXPECT_EQ(table.partCount, (std::vector<uint32_t>{0, 1}));
  EXPECT_EQ(table.parts[0][0], "");
  EXPECT_EQ(table.parts[1][0], "HLT");
}

TEST(FileToStructTest, UnclosedQuoteStopsTheParseAtItsLine) {
  ConsoleCapture console;
  const SOURCE table = FileToStruct("A: .EQU 5\n.ORG 0x10\nx: .BYTE \"ab\nHLT\n.END\n");
  EXPECT_EQ(console.Text(), "FileToStruct ERROR!!!  The string value have no closing quotes!!\n");
  EXPECT_EQ(table.lineCount, 2);
  EXPECT_EQ(PartsOf(table), (Lines{{"A:", ".EQU", "5"}, {".ORG", "0x10"}}));
}

TEST(FileToStructTest, QuoteInsideACommentCountsToo) {
  for (const std::string text : {"LD a0 ; say \"hi\n", ".BYTE \"abc\n"}) {
    ConsoleCapture console;
    EXPECT_EQ(FileToStruct(text).lineCount, 0) << text;
    EXPECT_EQ(console.Text(), "FileToStruct ERROR!!!  The string value have no closing quotes!!\n");
  }
}

TEST(FileToStructTest, LastLineWithoutLineFeedAndEmptyText) {
  EXPECT_EQ(PartsOf(FileToStruct("HLT\nRET")), (Lines{{"HLT"}, {"RET"}}));
  EXPECT_EQ(FileToStruct("").lineCount, 0);
}
