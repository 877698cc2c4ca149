/*
 * Tests for Assemble, which takes a SOURCE body, echoes each line with any per-line reports,
 * prints a line total and a listing of addresses and words, and returns a text image made of a
 * "v2.0 raw" header and one four-hex-digit word per line. MakeBody builds the SOURCE through
 * AppendLine, and ConsoleCapture collects everything printed so each test can compare the whole
 * console text at once. The cases cover the order of output (every echo and report before the
 * listing), data words that need two words, alias replacement, very long parts, and bodies of
 * thousands of lines.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "console_capture.h"
#include "encoder.h"
#include "line_table.h"
#include "long_texts.h"
#include "table_builders.h"

namespace {
// One source line for MakeBody: its parts in order and how many of them count. A partCount of 0
// keeps the parts stored but gives the line no counted parts, as a label-only line has.
struct BodyLine {
  std::vector<std::string> parts;
  int32_t partCount = -1;  // -1: every part of the line counts
};

// Appends each line at consecutive addresses from startAddress, using parts.size() as the count
// when partCount is negative. The echoes and listing rows below still number from 0 even when
// startAddress is 0x100, so that address appears in no expected output.
SOURCE MakeBody(const std::vector<BodyLine>& lines, uint32_t startAddress = 0) {
  SOURCE body;
  for (const BodyLine& line : lines) {
    AppendLine(body, startAddress++,
               static_cast<uint32_t>(line.partCount >= 0 ? line.partCount
                                                         : static_cast<int32_t>(line.parts.size())),
               line.parts);
  }
  return body;
}
}  // namespace

// An empty body still prints the total and the listing header, and the returned image is the
// header line alone.
TEST(Assemble, GivesAnEmptyBodyTheHeaderAlone) {
  ConsoleCapture console;
  EXPECT_EQ("v2.0 raw\n", Assemble(SOURCE{}));
  EXPECT_EQ("\nTotal number of lines:\t0\n\nresulting code:\n\n", console.Text());
}

// LDi with an immediate takes two words, so the listing row for HLT is at 0x000003: ADD at 0, LDi
// at 1 and 2, HLT at 3. The second word of a two-word line sits in the second column of the same
// row.
TEST(Assemble, EncodesAShortProgramIntoImageAndListing) {
  SOURCE body = MakeBody({{{"ADD", "a1", "b2"}}, {{"LDi", "a1", "0x1234"}}, {{"HLT"}}}, 0x100);
  ConsoleCapture console;
  EXPECT_EQ("v2.0 raw\n8140\n4100\n1234\n0400\n", Assemble(std::move(body)));
  EXPECT_EQ(
      "0:\tADD\ta1\tb2\n"
      "1:\tLDi\ta1\t0x1234\n"
      "2:\tHLT\n"
      "\nTotal number of lines:\t3\n\n"
      "resulting code:\n\n"
      "0x000000\t8140\t\t\n"
      "0x000001\t4100\t1234\t\n"
      "0x000003\t0400\t\t\n",
      console.Text());
}

TEST(Assemble, PrintsTheListingOnlyAfterEveryEchoAndReport) {
  SOURCE body = MakeBody({{{"ADD", "a8", "b1"}}, {{"LD", "a1", "[[b2]]"}}, {{"RET"}}});
  ConsoleCapture console;
  EXPECT_EQ("v2.0 raw\n8020\n4942\n080c\n", Assemble(std::move(body)));
  EXPECT_EQ(
      "0:\tADD\ta8\tb1\n"
      "Error on line 0: operand a for ADD operation should be a0...a7.\n"
      "1:\tLD\ta1\t[[b2]]\n"
      "[[]]2:\tRET\n"
      "\nTotal number of lines:\t3\n\n"
      "resulting code:\n\n"
      "0x000000\t8020\t\t\n"
      "0x000001\t4942\t\t\n"
      "0x000002\t080c\t\t\n",
      console.Text());
}

// A data word above 0xffff splits into a high and a low word: 0x00010000 gives 0001 then 0000 and
// takes two addresses, while 0x0000ffff takes one. Lines that fail to convert still emit 0000 and
// take an address, so these six lines fill eight words.
TEST(Assemble, EmitsEveryLineAndCountsWordsPastTwoWordLines) {
  SOURCE body = MakeBody(
      {
          {{"0x00010000"}},
          {{"0x0000ffff"}},
          {{"here:"}, 0},
          {{"0x12345678"}},
          {{"add", "a1"}},
          {{"HLT"}},
      },
      0x100);
  ConsoleCapture console;
  EXPECT_EQ("v2.0 raw\n0001\n0000\nffff\n0000\n1234\n5678\n0000\n0400\n",
            Assemble(std::move(body)));
  EXPECT_EQ(
      "0:\t0x00010000\n"
      "1:\t0x0000ffff\n"
      "2:\n"
      "Convert Error: here: is not a recognized instruction, 0x0000 codeword will be returned.\n"
      "3:\t0x12345678\n"
      "4:\tadd\ta1\n"
      "Convert Error: add is not a recognized instruction, 0x0000 codeword will be returned.\n"
      "5:\tHLT\n"
      "\nTotal number of lines:\t6\n\n"
      "resulting code:\n\n"
      "0x000000\t0001\t0000\t\n"
      "0x000002\tffff\t\t\n"
      "0x000003\t0000\t\t\n"
      "0x000004\t1234\t5678\t\n"
      "0x000006\t0000\t\t\n"
      "0x000007\t0400\t\t\n",
      console.Text());
}

// SP and IS become s3 and s7, and a lone IR becomes s1, before the echo. The lone s1 is then
// reported as no instruction.
TEST(Assemble, ReplacesAliasesBeforeTheEcho) {
  SOURCE body = MakeBody({{{"PUSHPC", "SP", "IS"}}, {{"IR"}}});
  ConsoleCapture console;
  EXPECT_EQ("v2.0 raw\n0808\n0000\n", Assemble(std::move(body)));
  EXPECT_EQ(
      "0:\tPUSHPC\ts3\ts7\n"
      "1:\ts1\n"
      "Convert Error: s1 is not a recognized instruction, 0x0000 codeword will be returned.\n"
      "\nTotal number of lines:\t2\n\n"
      "resulting code:\n\n"
      "0x000000\t0808\t\t\n"
      "0x000001\t0000\t\t\n",
      console.Text());
}

TEST(Assemble, PrintsAListingLargerThanOneChunkWhole) {
  constexpr int32_t kLines = 20000;
  std::vector<BodyLine> lines;
  std::string expectedImage = "v2.0 raw\n";
  std::string expectedEchoes;
  std::string expectedRows;
  uint32_t wordIndex = 0;
  for (int32_t i = 0; i < kLines; ++i) {
    char text[64];
    // Every third line is a two-word data word.
    const bool isLong = i % 3 == 0;
    // A long value is 0x00010000 plus i, so its high word is 0001 and its low word is i masked to
    // 16 bits. Because i stays below 20000, no carry reaches the high word.
    const uint32_t value = isLong ? 0x00010000u + static_cast<uint32_t>(i) : 0x0400u;
    std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(value));
    lines.push_back({{text}});
    expectedEchoes += std::to_string(i) + ":\t" + text + "\n";
    if (isLong) {
      std::snprintf(text, sizeof text, "0x%06x\t0001\t%04x\t\n", static_cast<unsigned>(wordIndex),
                    static_cast<unsigned>(i & 0xffff));
      expectedRows += text;
      std::snprintf(text, sizeof text, "0001\n%04x\n", static_cast<unsigned>(i & 0xffff));
      expectedImage += text;
      wordIndex += 2;
    } else {
      std::snprintf(text, sizeof text, "0x%06x\t0400\t\t\n", static_cast<unsigned>(wordIndex));
      expectedRows += text;
      expectedImage += "0400\n";
      wordIndex += 1;
    }
  }
  SOURCE body = MakeBody(lines);
  ConsoleCapture console;
  EXPECT_EQ(expectedImage, Assemble(std::move(body)));
  EXPECT_EQ(
      expectedEchoes + "\nTotal number of lines:\t20000\n\nresulting code:\n\n" + expectedRows,
      console.Text());
}

// Parts of 300, 513 and 600 characters must appear whole, both in the echoes and in the reports
// that quote them, and in line order.
TEST(Assemble, EchoesLongLinesInOrderWithTheirReports) {
  const std::string k300 = CyclingText(300, 'a');
  const std::string k513 = CyclingText(513, 'b');
  const std::string k600 = CyclingText(600, 'c');
  SOURCE body = MakeBody({{{"ADD", k600, "b1"}}, {{"HLT", k300}}, {{k513}}});
  ConsoleCapture console;
  EXPECT_EQ("v2.0 raw\n8000\n0400\n0000\n", Assemble(std::move(body)));
  EXPECT_EQ("0:\tADD\t" + k600 +
                "\tb1\n"
                "Error on line 0: first operand for ADD operation should be a0...a7;\n"
                "Currently, " +
                k600 + " is used instead.\n" + "1:\tHLT\t" + k300 + "\n" + "2:\t" + k513 +
                "\nConvert Error: " + k513 +
                " is not a recognized instruction, 0x0000 codeword will be returned.\n"
                "\nTotal number of lines:\t3\n\n"
                "resulting code:\n\n"
                "0x000000\t8000\t\t\n"
                "0x000001\t0400\t\t\n"
                "0x000002\t0000\t\t\n",
            console.Text());
}

// In 9000 lines, each line with i % 7 == 3 uses lowercase hlt, which is rejected, so its report
// must sit right after its own echo and before the next line's. Those lines emit 0000 and the rest
// emit 0400. Every line is one word, so each listing address equals i.
TEST(Assemble, KeepsEveryReportBetweenTheEchoesOfAManyChunkBody) {
  constexpr int32_t kLines = 9000;
  std::vector<BodyLine> lines;
  std::string expectedImage = "v2.0 raw\n";
  std::string expectedEchoes;
  std::string expectedRows;
  for (int32_t i = 0; i < kLines; ++i) {
    const std::string index = std::to_string(i);
    char row[64];
    std::snprintf(row, sizeof row, "0x%06x\t%s\t\t\n", static_cast<unsigned>(i),
                  i % 7 == 3 ? "0000" : "0400");
    expectedRows += row;
    // Every seventh line is reported between its echo and the next line's.
    if (i % 7 == 3) {
      lines.push_back({{"hlt", "x" + index}});
      expectedEchoes += index + ":\thlt\tx" + index +
                        "\nConvert Error: hlt is not a recognized instruction, 0x0000 codeword "
                        "will be returned.\n";
      expectedImage += "0000\n";
    } else {
      lines.push_back({{"HLT", "x" + index}});
      expectedEchoes += index + ":\tHLT\tx" + index + "\n";
      expectedImage += "0400\n";
    }
  }
  SOURCE body = MakeBody(lines);
  ConsoleCapture console;
  EXPECT_EQ(expectedImage, Assemble(std::move(body)));
  EXPECT_EQ(expectedEchoes + "\nTotal number of lines:\t9000\n\nresulting code:\n\n" + expectedRows,
            console.Text());
}
