/*
 * Checks the passes that read a parsed program. FindConstants gathers labelled lines up to the
 * first line that starts with .ORG into a label table. CodeExtractor cuts out the body between the
 * last .ORG and the last .END and gives every body line the .ORG address. MakeSource builds the
 * parsed lines, and ConsoleCapture collects every message for a word-for-word comparison.
 */
#include <gtest/gtest.h>

#include "console_capture.h"
#include "line_table.h"
#include "source.h"
#include "table_builders.h"

using Lines = std::vector<std::vector<std::string>>;

namespace {
// Message texts exactly as the passes print them, leading and trailing line feeds included.
constexpr char kNoOrg[] = "\nCodeExtrator ERROR!!!: no .ORG statement is found!\n";
constexpr char kNoEnd[] = "\nCodeExtrator ERROR!!!: no .END statement is found!\n";
constexpr char kNoAddress[] =
    "\nCodeExtrator ERROR!!!: .ORG should have address value as argument!\n";
constexpr char kBadAddress[] =
    "\nCodeExtrator ERROR!!!: .ORG address must be hexadecimal or binary value!\n";
}  // namespace

// Only the three definitions before .ORG are kept; N after it is ignored and the count reports 3.
// Hex 0x10 gives 16, binary 0b101 gives 5, and a decimal may be negative.
TEST(FindConstants, CollectsTheConstantsBeforeTheFirstOrg) {
  const SOURCE parsed = MakeSource({{"A:", ".EQU", "0x10"},
                                    {"B:", ".EQU", "0b101"},
                                    {"C:", ".EQU", "-3"},
                                    {".ORG", "0x100"},
                                    {"loop:", "ADD", "a1", "b2"},
                                    {"N:", ".EQU", "7"},
                                    {".END"}});
  ConsoleCapture console;
  const LUT table = FindConstants(parsed);
  EXPECT_EQ("Total of 3 label(s) found.\n", console.Text());
  EXPECT_EQ(3, table.entryCount);
  EXPECT_EQ((std::vector<std::string>{"A", "B", "C"}), table.label);
  EXPECT_EQ((std::vector<int32_t>{16, 5, -3}), table.value);
}

// Every labelled line before the .ORG counts, well formed or not, so 8 labels are reported and
// each keeps an entry. A missing value leaves 0, Z's extra part is dropped silently, a bare colon
// gives an empty label, and the labelled .ORG becomes the label start.
TEST(FindConstants, ReportsMalformedDefinitionsAndKeepsTheirEntries) {
  const SOURCE parsed = MakeSource({{"X:"},
                                    {"W:", ".EQU"},
                                    {"Y:", "=", "5"},
                                    {"Z:", ".EQU", "5", "6"},
                                    {":", ".EQU", "1"},
                                    {"N:", ".EQU", "1"},
                                    {"N:", ".EQU", "2"},
                                    {"start:", ".ORG", "0x10"},
                                    {}});
  ConsoleCapture console;
  const LUT table = FindConstants(parsed);
  EXPECT_EQ(
      "Total of 8 label(s) found.\n"
      "\nFindConstants ERROR!!! constant label has to be followed by .EQU  directive and "
      "numeric value!\n"
      "\nFindConstants ERROR!!! constant label has to be followed by .EQU  directive and "
      "numeric value!\n"
      "\nFindConstants ERROR!!! constant label has no associated .EQU  directive!\n"
      "= is used insted.\n"
      "\nFindConstants ERROR!!! constant label has no associated .EQU  directive!\n"
      ".ORG is used insted.\n",
      console.Text());
  EXPECT_EQ((std::vector<std::string>{"X", "W", "Y", "Z", "", "N", "N", "start"}), table.label);
  EXPECT_EQ((std::vector<int32_t>{0, 0, 0, 5, 1, 1, 2, 0}), table.value);
  // Of the two N entries the lookup gives the first, entry 5, whose value is 1.
  EXPECT_EQ(5, FindLutEntry(table, "N"));
}

// A value that fails decimal reading is reported with the caller's name and stored as 0.
TEST(FindConstants, RefusedValueNamesTheCaller) {
  ConsoleCapture console;
  const LUT table = FindConstants(MakeSource({{"A:", ".EQU", "12x"}}));
  EXPECT_EQ(
      "Total of 1 label(s) found.\n"
      "DecTextToInt Error! The value 12x, passed from \"FindConstants\" function, is not a "
      "decimal number!\t-- will be replaced with 0.\n",
      console.Text());
  EXPECT_EQ(std::vector<int32_t>{0}, table.value);
}

// Each case gives the parsed lines, the body expected, the one address every body line carries and
// the full console text.
TEST(CodeExtractor, BodyLiesBetweenTheLastOrgAndTheLastEnd) {
  const struct {
    const char* name;
    Lines parsed;
    Lines body;
    uint32_t address;
    std::string messages;
  } kCases[] = {
      {"plain",
       {{"A:", ".EQU", "1"}, {".ORG", "0x100"}, {"loop:", "ADD", "a1", "b2"}, {"HLT"}, {".END"}},
       {{"loop:", "ADD", "a1", "b2"}, {"HLT"}},
       0x100,
       ""},
      {"second org opens the body",
       {{".ORG", "0x10"}, {"X:", ".EQU", "5"}, {".ORG", "0x20"}, {"ADD", "a1", "b2"}, {".END"}},
       {{"ADD", "a1", "b2"}},
       0x20,
       ""},
      {"decimal org keeps the earlier address",
       {{".ORG", "0x10"}, {"ADD", "a1", "b2"}, {".ORG", "100"}, {"HLT"}, {".END"}},
       {{"HLT"}},
       0x10,
       kBadAddress},
      {"single zero is decimal", {{".ORG", "0"}, {"HLT"}, {".END"}}, {{"HLT"}}, 0, kBadAddress},
      {"org without address",
       {{".ORG"}, {"HLT"}, {".END"}},
       {{"HLT"}},
       0,
       std::string(kNoAddress) + kNoOrg},
      {"binary org", {{".ORG", "0b101"}, {"HLT"}, {".END"}}, {{"HLT"}}, 5, ""},
      {"empty body", {{".ORG", "0x10"}, {".END"}}, {}, 0x10, ""},
      {"no lines", {}, {}, 0, std::string(kNoOrg) + kNoEnd},
      {"inner end is a body line",
       {{".ORG", "0x10"}, {"ADD", "a1", "b2"}, {".END"}, {"HLT"}, {".END"}},
       {{"ADD", "a1", "b2"}, {".END"}, {"HLT"}},
       0x10,
       ""},
      {"end before org", {{".END"}, {".ORG", "0x10"}, {"HLT"}}, {}, 0x10, ""},
      {"no org",
       {{"ADD", "a1", "b2"}, {"HLT"}, {".END"}},
       {{"ADD", "a1", "b2"}, {"HLT"}},
       0,
       kNoOrg},
      {"labelled org is no org",
       {{"start:", ".ORG", "0x10"}, {"HLT"}, {".END"}},
       {{"start:", ".ORG", "0x10"}, {"HLT"}},
       0,
       kNoOrg},
  };
  // Notable cases: a refused decimal .ORG still opens the body but keeps the earlier address. A
  // labelled .ORG is not seen as .ORG at all, so everything before .END becomes body at address 0.
  // An .END before the only .ORG leaves the body empty.
  for (const auto& c : kCases) {
    ConsoleCapture console;
    const SOURCE body = CodeExtractor(MakeSource(c.parsed));
    EXPECT_EQ(c.messages, console.Text()) << c.name;
    EXPECT_EQ(c.body, PartsOf(body)) << c.name;
    // Every body line carries the same address, so the expected vector repeats it once per line;
    // an empty body expects an empty vector.
    EXPECT_EQ(std::vector<uint32_t>(c.body.size(), c.address), body.address) << c.name;
  }
}

// 0x123456789 has nine hex digits, more than the eight allowed. The conversion refuses it and the
// address becomes 0, not the earlier 0x10.
TEST(CodeExtractor, RefusedAddressFallsBackToZero) {
  ConsoleCapture console;
  const SOURCE body =
      CodeExtractor(MakeSource({{".ORG", "0x10"}, {".ORG", "0x123456789"}, {"HLT"}, {".END"}}));
  EXPECT_EQ(
      "HexTextToInt Error: this is not a string with 8-digit hexadecimal value!\n"
      "Length of string is: 11, the string is: \"0x123456789\".\n",
      console.Text());
  EXPECT_EQ(std::vector<uint32_t>{0}, body.address);
}
