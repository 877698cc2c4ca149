/*
 * Tests FindLabels, which strips a leading label from each source line and records it with that
 * line's address in a label table. It gives each line an address from the words the lines before
 * it take, and reserves words in the variable table for .WORD and .DWORD declarations. It prints
 * the number of labels found, followed by one note per declaration.
 */
#include <gtest/gtest.h>

#include "console_capture.h"
#include "line_table.h"
#include "source.h"
#include "table_builders.h"
#include "variables.h"

using Lines = std::vector<std::vector<std::string>>;

TEST(FindLabels, RemovesLabelsAndCountsWords) {
  // From base 0x100, the addresses show the words each line takes. LDi with an immediate, JMPg and
  // Jg take two words; every other line takes one, including a line left with only its label, the
  // lowercase ldi and the empty line. Only the first label on a line is removed, so "b:" stays as
  // a part.
  SOURCE body = MakeSource({{"start:", "LDi", "a1", "0x0005"},
                            {"loop:", "ADD", "a1", "b2"},
                            {"JMPg", "[end]"},
                            {"end:", "HLT"},
                            {"here:"},
                            {"JSR", "[loop]"},
                            {"a:", "b:", "HLT"},
                            {"Jg"},
                            {"J"},
                            {"ldi", "a1", "5"},
                            {"0x12345"},
                            {}},
                           0x100);
  VART vart;
  ConsoleCapture console;
  const LUT labels = FindLabels(body, vart);
  EXPECT_EQ("Total of 5 label(s) found.\n", console.Text());
  EXPECT_EQ((std::vector<std::string>{"start", "loop", "end", "here", "a"}), labels.label);
  EXPECT_EQ((std::vector<int32_t>{0x100, 0x102, 0x105, 0x106, 0x108}), labels.value);
  EXPECT_EQ((std::vector<uint32_t>{0x100, 0x102, 0x103, 0x105, 0x106, 0x107, 0x108, 0x109, 0x10b,
                                   0x10c, 0x10d, 0x10e}),
            body.address);
  EXPECT_EQ((Lines{{"LDi", "a1", "0x0005"},
                   {"ADD", "a1", "b2"},
                   {"JMPg", "[end]"},
                   {"HLT"},
                   {},
                   {"JSR", "[loop]"},
                   {"b:", "HLT"},
                   {"Jg"},
                   {"J"},
                   {"ldi", "a1", "5"},
                   {"0x12345"},
                   {}}),
            PartsOf(body));
  // A line that held only its label keeps the label text in its first slot.
  EXPECT_EQ("here:", LinePart(body, 4, 0));
  // No declaration appears, so the variable table stays empty.
  EXPECT_EQ(0, vart.entryCount);
}

TEST(FindLabels, EmptyBodyGivesAnEmptyTable) {
  // A default SOURCE has no lines.
  SOURCE body;
  VART vart;
  ConsoleCapture console;
  const LUT labels = FindLabels(body, vart);
  EXPECT_EQ("Total of 0 label(s) found.\n", console.Text());
  EXPECT_EQ(0, labels.entryCount);
}

// A declaration line takes its address from the running count and moves the count on by the words
// it reserves. "buf: .WORD * 4" at 0x105 reserves 0x105..0x108, so "end" lands at 0x109. .WORD * n
// fills with zeros, and .DWORD stores its value as two words, high half 0x1234 first.
TEST(FindLabels, DeclarationsReserveTheirWordsInBodyOrder) {
  SOURCE body = MakeSource({{"start:", "LDi", "a1", "0x0005"},
                            {"loop:", "ADD", "a1", "b2"},
                            {"JMPg", "[end]"},
                            {"buf:", ".WORD", "*", "4"},
                            {"end:", "HLT"},
                            {"here:"},
                            {"JSR", "[loop]"},
                            {"two:", ".DWORD", "0x12345678"}},
                           0x100);
  VART vart;
  ConsoleCapture console;
  const LUT labels = FindLabels(body, vart);
  EXPECT_EQ(
      "Total of 6 label(s) found.\n"
      "\n.WORD array\tlocatitons: 4;\t"
      "\n.DWORD variable\tlocatitons: 2;\t",
      console.Text());
  EXPECT_EQ((std::vector<std::string>{"start", "loop", "buf", "end", "here", "two"}), labels.label);
  EXPECT_EQ((std::vector<int32_t>{0x100, 0x102, 0x105, 0x109, 0x10a, 0x10c}), labels.value);
  EXPECT_EQ((std::vector<uint32_t>{0x100, 0x102, 0x103, 0x105, 0x109, 0x10a, 0x10b, 0x10c}),
            body.address);
  EXPECT_EQ((std::vector<uint32_t>{0x105, 0x106, 0x107, 0x108, 0x10c, 0x10d}), vart.address);
  EXPECT_EQ((std::vector<uint32_t>{0, 0, 0, 0, 0x1234, 0x5678}), vart.value);
  EXPECT_EQ(6, vart.entryCount);
}

// With no base, the two half-limit arrays take words 0 up to kWordLimit-1. The one-word "big"
// would pass the limit, so it is refused with a message and reserves nothing. As a result, "after"
// gets the same address, kWordLimit, as "big".
TEST(FindLabels, DeclarationPastTheWordLimitReservesNothing) {
  // Two declarations of half the limit each fit; one more word does not.
  const std::string half = std::to_string(kWordLimit / 2);
  SOURCE body = MakeSource(
      {{".WORD", "*", half}, {".WORD", "*", half}, {"big:", ".WORD", "1"}, {"after:", "HLT"}});
  VART vart;
  ConsoleCapture console;
  const LUT labels = FindLabels(body, vart);
  EXPECT_EQ(
      "Total of 2 label(s) found.\n"
      "\n.WORD array\tlocatitons: " +
          half +
          ";\t"
          "\n.WORD array\tlocatitons: " +
          half +
          ";\t"
          "\n.WORD variable\tlocatitons: 1;\t"
          "\n FindLabels Error! Variables would take more than " +
          std::to_string(kWordLimit) + " words!\nThe declaration reserves no words.\n",
      console.Text());
  EXPECT_EQ(kWordLimit, vart.entryCount);
  EXPECT_EQ(
      (std::vector<int32_t>{static_cast<int32_t>(kWordLimit), static_cast<int32_t>(kWordLimit)}),
      labels.value);
}

// A part is a label exactly when it is not empty and its last character is a colon; colons
// elsewhere don't matter.
TEST(IsLabelPart, IsAPartThatEndsInAColon) {
  const struct {
    std::string_view part;
    bool isLabel;
  } kCases[] = {{"loop:", true}, {":", true},    {"a:b:", true}, {"", false},
                {"loop", false}, {"a:b", false}, {":x", false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.part);
    EXPECT_EQ(c.isLabel, IsLabelPart(c.part));
  }
}
