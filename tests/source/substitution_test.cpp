#include <gtest/gtest.h>

#include "console_capture.h"
#include "source.h"
#include "table_builders.h"

using Lines = std::vector<std::vector<std::string>>;

namespace {
LUT MakeLut(const std::vector<std::pair<std::string, int32_t>>& entries) {
  LUT table;
  for (const auto& [label, value] : entries)
    AppendLutEntry(table, label, value);
  return table;
}

std::vector<std::string> Substituted(const std::vector<std::string>& line, const LUT& table) {
  return PartsOf(SubstituteLabels(MakeSource({line}), table))[0];
}
}  // namespace

TEST(SubstituteLabelsTest, WritesTheValueInTheMnemonicsWidth) {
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
    EXPECT_EQ(Substituted(c.line, table), c.expected) << c.line[0] << " " << c.line.back();
  }
}

TEST(SubstituteLabelsTest, OnlyExactNamesMatch) {
  const LUT table = MakeLut({{"N", 5}});
  for (const std::string part : {"N+1", "[N+1]", "N,", "[N", "{N]", "[{N}]", "n", "#N"}) {
    EXPECT_EQ(Substituted({"ADD", "a1", part}, table)[2], part);
  }
}

TEST(SubstituteLabelsTest, NamesLikeRegistersAndMnemonicsAndTheFirstOfTwoEntries) {
  const LUT table = MakeLut({{"a1", 5}, {"ADD", 7}, {"D", 1}, {"D", 2}});
  EXPECT_EQ(Substituted({"ADD", "a1", "b2"}, table),
            (std::vector<std::string>{"ADD", "0x05", "b2"}));
  EXPECT_EQ(Substituted({"MOV", "ADD", "D"}, table), (std::vector<std::string>{"MOV", "7", "1"}));
}

TEST(SubstituteLabelsTest, EmptyTableAndLinesWithoutPartsChangeNothing) {
  SOURCE body = MakeSource({{"ADD", "a1", "N"}, {}});
  body.parts[1][0] = "here:";
  body.partCount[1] = 0;
  const SOURCE result = SubstituteLabels(body, MakeLut({{"here", 1}}));
  EXPECT_EQ(PartsOf(result), PartsOf(body));
  EXPECT_EQ(result.parts[1][0], "here:");
  EXPECT_EQ(PartsOf(SubstituteLabels(body, LUT{})), PartsOf(body));
}

TEST(SubstituteViaLUTTest, BadLengthIsReportedOnEveryCall) {
  const LUT table = MakeLut({{"N", 0x1234}});
  const struct {
    std::string text;
    int32_t operandLength;
    std::string expected;
  } kCases[] = {
      {"N", 9, "0x000000000"}, {"N", -1, "0x0"},  {"X", 9, "X"},
      {"N", 8, "0x00001234"},  {"N", 3, "0x234"},
  };
  for (const auto& c : kCases) {
    ConsoleCapture console;
    EXPECT_EQ(SubstituteViaLUT(c.text, table, c.operandLength), c.expected);
    const bool isBad = c.operandLength < 0 || c.operandLength > 8;
    EXPECT_EQ(
        console.Text(),
        isBad ? "\nSubstituteViaLUT ERROR: the operandLength should be in [1-8] range!\n" : "");
  }
}
