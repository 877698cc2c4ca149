/*
 * Checks the reading of source text. RemoveEmptyLines drops empty, blank and comment lines.
 * FileToStruct splits each line into parts at blanks and tabs, keeps quoted strings whole, and
 * cuts off comments. An unclosed quote stops the parse and is reported. Parts at or past
 * kLongPartMark must come back whole, whether read or rewritten with SetLinePart.
 */
#include <gtest/gtest.h>

#include "console_capture.h"
#include "line_table.h"
#include "source.h"
#include "table_builders.h"

using Lines = std::vector<std::vector<std::string>>;

TEST(RemoveEmptyLines, DropsEmptyBlankAndCommentLines) {
  // A line starting with # or ; is dropped, but one with blanks before ; is kept. The last line
  // gains a line feed.
  EXPECT_EQ("a\n  ; c\nlast\n", RemoveEmptyLines("a\n\n  \n\t \n# c\n; c\n  ; c\nlast"));
  EXPECT_EQ("", RemoveEmptyLines(""));
  EXPECT_EQ("", RemoveEmptyLines("\n\n# only\n"));
  // Only blanks and tabs are blank: a carriage return or NUL keeps its line.
  EXPECT_EQ(" \r\n", RemoveEmptyLines(" \r\n\0\n"));
  EXPECT_EQ(std::string(" \0 \n", 4), RemoveEmptyLines(std::string(" \0 \n", 4)));
}

// The cases show the splitting rules. A comma does not split, a NUL does, and a trailing carriage
// return stays in its part. ; starts a comment only as its own part, and # ends the line at the
// start of a part outside quotes.
TEST(FileToStruct, SplitsLinesIntoParts) {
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
    EXPECT_EQ(Lines{c.parts}, PartsOf(table)) << c.line;
    EXPECT_EQ(std::vector<uint32_t>{0}, table.address);
    EXPECT_EQ("", console.Text());
  }
}

// A line of only an indented comment is still counted, with zero parts and an empty first part.
TEST(FileToStruct, IndentedCommentIsALineWithoutParts) {
  const SOURCE table = FileToStruct("   ; note\nHLT\n");
  ASSERT_EQ(table.lineCount, 2);
  EXPECT_EQ((std::vector<uint32_t>{0, 1}), table.partCount);
  EXPECT_EQ("", LinePart(table, 0, 0));
  EXPECT_EQ("HLT", LinePart(table, 1, 0));
}

// The unclosed quote on the third line ends the parse: the two lines before it are kept and the
// rest dropped.
TEST(FileToStruct, UnclosedQuoteStopsTheParseAtItsLine) {
  ConsoleCapture console;
  const SOURCE table = FileToStruct("A: .EQU 5\n.ORG 0x10\nx: .BYTE \"ab\nHLT\n.END\n");
  EXPECT_EQ("FileToStruct ERROR!!!  The string value have no closing quotes!!\n", console.Text());
  EXPECT_EQ(2, table.lineCount);
  EXPECT_EQ((Lines{{"A:", ".EQU", "5"}, {".ORG", "0x10"}}), PartsOf(table));
}

TEST(FileToStruct, QuoteInsideACommentCountsToo) {
  // A quote after ; still counts, so a single line with an unmatched quote in its comment yields
  // no lines.
  for (const std::string text : {"LD a0 ; say \"hi\n", ".BYTE \"abc\n"}) {
    ConsoleCapture console;
    EXPECT_EQ(0, FileToStruct(text).lineCount) << text;
    EXPECT_EQ("FileToStruct ERROR!!!  The string value have no closing quotes!!\n", console.Text());
  }
}

TEST(FileToStruct, LastLineWithoutLineFeedAndEmptyText) {
  // The last line needs no line feed, and empty text gives no lines.
  EXPECT_EQ((Lines{{"HLT"}, {"RET"}}), PartsOf(FileToStruct("HLT\nRET")));
  EXPECT_EQ(0, FileToStruct("").lineCount);
}

TEST(FileToStruct, KeepsPartsTooLongForThePackedLength) {
  // One part just short of the packed length's limit, one at it, and the parts around them.
  const std::string justShort(kLongPartMark - 1, 'x');
  const std::string atLimit(kLongPartMark, 'y');
  SOURCE table = FileToStruct("A " + justShort + " B\n" + atLimit + "\nC\n");
  ASSERT_EQ(3, table.lineCount);
  EXPECT_EQ((std::vector<uint32_t>{3, 1, 1}), table.partCount);
  EXPECT_EQ("A", LinePart(table, 0, 0));
  EXPECT_EQ(justShort, LinePart(table, 0, 1));
  EXPECT_EQ("B", LinePart(table, 0, 2));
  EXPECT_EQ(atLimit, LinePart(table, 1, 0));
  EXPECT_EQ("C", LinePart(table, 2, 0));
  // A rewritten part of that length is kept the same way.
  SetLinePart(table, 2, 0, atLimit);
  EXPECT_EQ(atLimit, LinePart(table, 2, 0));
  EXPECT_EQ(atLimit, LinePart(table, 1, 0));
}
