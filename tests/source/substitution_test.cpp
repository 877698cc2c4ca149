/*
 * Checks label substitution. SubstituteLabels replaces each part that names a label with its
 * value, in a form chosen by the line's mnemonic. SubstituteViaLUT does the same for one part at a
 * given hex width. Substituted runs a single line through a one-line source. The cases pin down
 * the width for each mnemonic, the brackets kept around a name, exact-match rules, and names of
 * any length or byte.
 */
#include <gtest/gtest.h>

#include "console_capture.h"
#include "line_table.h"
#include "record_builders.h"
#include "source.h"
#include "table_builders.h"

using Lines = std::vector<std::vector<std::string>>;

namespace {
// Wraps the line in a one-line source and takes back that line's parts.
std::vector<std::string> Substituted(const std::vector<std::string>& line, const LUT& table) {
  return PartsOf(SubstituteLabels(MakeSource({line}), table))[0];
}
}  // namespace

// N is 0x1234, so the width shows in the digits kept. Two hex digits give 0x34, LDi's four give
// 0x1234, six inside brackets give 0x001234, and decimal mnemonics print 4660. M is -1, which
// becomes 0xff, 0xffff or 0xffffff in hex and stays -1 in decimal. Label definitions such as N:
// are never replaced.
TEST(SubstituteLabels, WritesTheValueInTheMnemonicsWidth) {
  const LUT table = MakeLut({{"N", 0x1234}, {"M", -1}, {"Z", 0}});
  const struct {
    std::vector<std::string> line;
    std::vector<std::string> expected;
  } kCases[] = {
      {{"ADD", "a1", "N"}, {"ADD", "a1", "0x34"}},
      {{"XNOR", "a1", "N"}, {"XNOR", "a1", "0x34"}},
      {{"LDi", "a1", "N"}, {"LDi", "a1", "0x1234"}},
      {{"LD", "a1", "[N]"}, {"LD", "a1", "[0x34]"}},
      {{"ST", "a2", "{N}"}, {"ST", "a2", "{0x34}"}},
      {{"LD", "a1", "[[N]]"}, {"LD", "a1", "[[0x34]]"}},
      {{"ST", "a1", "{{N}}"}, {"ST", "a1", "{{0x34}}"}},
      {{"LDg", "a1", "[N]"}, {"LDg", "a1", "[0x001234]"}},
      {{"STg", "a1", "[N]"}, {"STg", "a1", "[0x001234]"}},
      {{"JMP", "[N]"}, {"JMP", "[0x34]"}},
      {{"J", "N"}, {"J", "0x34"}},
      {{"JMPg", "[N]"}, {"JMPg", "[0x001234]"}},
      {{"ROT", "a1", "b2", "N"}, {"ROT", "a1", "b2", "4660"}},
      {{"CMP", "a1", "N"}, {"CMP", "a1", "4660"}},
      {{".WORD", "*", "N"}, {".WORD", "*", "4660"}},
      {{"ADD", "a1", "M"}, {"ADD", "a1", "0xff"}},
      {{"LDi", "a1", "M"}, {"LDi", "a1", "0xffff"}},
      {{"JZg", "[M]"}, {"JZg", "[0xffffff]"}},
      {{"ROT", "a1", "b2", "M"}, {"ROT", "a1", "b2", "-1"}},
      {{".BYTE", "M"}, {".BYTE", "-1"}},
      {{"LDi", "a1", "Z"}, {"LDi", "a1", "0x0000"}},
      {{"loop:", "LDi", "a1", "N"}, {"loop:", "LDi", "a1", "0x1234"}},
      {{"N:", "ADD", "N", "N"}, {"N:", "ADD", "0x34", "0x34"}},
      {{"N", "N"}, {"N", "4660"}},
      {{"a:", "b:", "N"}, {"a:", "b:", "4660"}},
      {{"N:"}, {"N:"}},
      {{"LD", "a1", "[]", "[[]]"}, {"LD", "a1", "[]", "[[]]"}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.expected, Substituted(c.line, table)) << c.line[0] << " " << c.line.back();
  }
}

// A name with an offset, a comma, unbalanced or mixed brackets, another case or a prefix is left
// as written. Only the bare name, or the name in matched brackets, is replaced.
TEST(SubstituteLabels, OnlyExactNamesMatch) {
  const LUT table = MakeLut({{"N", 5}});
  for (const std::string part : {"N+1", "[N+1]", "N,", "[N", "{N]", "[{N}]", "n", "#N"}) {
    EXPECT_EQ(part, Substituted({"ADD", "a1", part}, table)[2]);
  }
}

// Parts are looked up even where they read like a register or mnemonic. a1 becomes 0x05 in ADD's
// two-digit form. A leading ADD stays the mnemonic, while ADD as an operand gives 7 in MOV's
// decimal form. Of the two D entries the first, 1, is used.
TEST(SubstituteLabels, NamesLikeRegistersAndMnemonicsAndTheFirstOfTwoEntries) {
  const LUT table = MakeLut({{"a1", 5}, {"ADD", 7}, {"D", 1}, {"D", 2}});
  EXPECT_EQ((std::vector<std::string>{"ADD", "0x05", "b2"}),
            Substituted({"ADD", "a1", "b2"}, table));
  EXPECT_EQ((std::vector<std::string>{"MOV", "7", "1"}), Substituted({"MOV", "ADD", "D"}, table));
}

TEST(SubstituteLabels, EmptyTableAndLinesWithoutPartsChangeNothing) {
  SOURCE body = MakeSource({{"ADD", "a1", "N"}, {}});
  SetLinePart(body, 1, 0, "here:");
  body.partCount[1] = 0;
  const SOURCE result = SubstituteLabels(body, MakeLut({{"here", 1}}));
  EXPECT_EQ(PartsOf(body), PartsOf(result));
  EXPECT_EQ("here:", LinePart(result, 1, 0));
  EXPECT_EQ(PartsOf(body), PartsOf(SubstituteLabels(body, LUT{})));
}

// Widths outside 1 to 8 print the range message on every call, even for a name not in the table,
// and a result still comes back. Width 0 writes decimal, and width 3 keeps the last three hex
// digits, 0x234.
TEST(SubstituteViaLUT, BadLengthIsReportedOnEveryCall) {
  const LUT table = MakeLut({{"N", 0x1234}});
  const std::string badLength =
      "\nSubstituteViaLUT ERROR: the operandLength should be in [1-8] range!\n";
  const struct {
    std::string text;
    int32_t operandLength;
    std::string expected;
    std::string console;
  } kCases[] = {
      {"N", 9, "0x000000000", badLength},
      {"N", -1, "0x0", badLength},
      {"X", 9, "X", badLength},
      {"X", -1, "X", badLength},
      {"N", 8, "0x00001234", ""},
      {"N", 3, "0x234", ""},
      {"N", 1, "0x4", ""},
      {"N", 0, "4660", ""},
      {"X", 3, "X", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text + " " + std::to_string(c.operandLength));
    ConsoleCapture console;
    EXPECT_EQ(c.expected, SubstituteViaLUT(c.text, table, c.operandLength));
    EXPECT_EQ(c.console, console.Text());
  }
}

// Names of length zero to 70 must all be found without output, as must names with bytes above 127
// and a NUL byte. Lo, a prefix of Loop, must not match.
TEST(SubstituteLabels, FindsNamesOfEveryLengthAndFirstByte) {
  const std::string longName(70, 'q');
  const std::string longerName(90, 'q');
  const LUT table = MakeLut(
      {{"", 1}, {"L", 2}, {"Loop", 3}, {longName, 4}, {"\xe9t\xe9", 5}, {std::string(1, '\0'), 6}});
  const struct {
    std::vector<std::string> line;
    std::vector<std::string> expected;
  } kCases[] = {
      {{"JMP", "[]"}, {"JMP", "[0x01]"}},
      {{"JMP", "[L]"}, {"JMP", "[0x02]"}},
      {{"JMP", "[Loop]"}, {"JMP", "[0x03]"}},
      {{"JMP", "[Lo]"}, {"JMP", "[Lo]"}},
      {{"LDi", "a1", longName}, {"LDi", "a1", "0x0004"}},
      // Past the longest length told apart, the table still decides.
      {{"LDi", "a1", longerName}, {"LDi", "a1", longerName}},
      {{"HLT", "\xe9t\xe9"}, {"HLT", "5"}},
      {{"HLT", std::string(1, '\0')}, {"HLT", "6"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(JoinParts(c.line));
    ConsoleCapture console;
    EXPECT_EQ(c.expected, Substituted(c.line, table));
    EXPECT_EQ("", console.Text());
  }
}

// Each missing name has the shape of the stored ones, and its part must be left as written without
// output. N16 exists only in the larger table, where HLT prints it in decimal as 16.
TEST(SubstituteLabels, LeavesAMissingNameOfTheShapeOfEveryName) {
  // Tables of 16 and 32 names, each "N" and two digits.
  const auto numberedNames = [](int32_t count) {
    LutEntries entries;
    for (int32_t i = 0; i < count; ++i)
      entries.emplace_back("N" + std::to_string(i / 10) + std::to_string(i % 10), i);
    return MakeLut(entries);
  };
  const LUT sixteen = numberedNames(16);
  const LUT thirtyTwo = numberedNames(32);
  const struct {
    const LUT& table;
    std::vector<std::string> line;
    std::vector<std::string> expected;
  } kCases[] = {
      {sixteen, {"LDi", "a1", "N16"}, {"LDi", "a1", "N16"}},
      {sixteen, {"JMP", "[N99]"}, {"JMP", "[N99]"}},
      {sixteen, {"LDi", "a1", "N15"}, {"LDi", "a1", "0x000f"}},
      {sixteen, {"JMP", "[N00]"}, {"JMP", "[0x00]"}},
      {thirtyTwo, {"LDi", "a1", "N32"}, {"LDi", "a1", "N32"}},
      {thirtyTwo, {"HLT", "N99"}, {"HLT", "N99"}},
      {thirtyTwo, {"LDi", "a1", "N31"}, {"LDi", "a1", "0x001f"}},
      {thirtyTwo, {"HLT", "N16"}, {"HLT", "16"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.table.entryCount) + " names: " + JoinParts(c.line));
    ConsoleCapture console;
    EXPECT_EQ(c.expected, Substituted(c.line, c.table));
    EXPECT_EQ("", console.Text());
  }
}
