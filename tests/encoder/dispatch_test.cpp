/*
 * Tests for Convert and the helpers around it. Convert takes string_view parts, a count of parts
 * that count, and a line index; it first echoes the index and the counted parts separated by tabs,
 * then encodes by part 0 and returns the codeword, printing a report when part 0 is no instruction
 * or an operand is wrong. SpRegNameSubstitution rewrites register aliases in place before Convert,
 * PrintLineError builds the per-line error reports, and IsRegisterOperand checks a register name
 * against allowed bank letters. ExpectLinesAt runs a table of LineCase rows at one line index and
 * compares each codeword and the captured text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console_capture.h"
#include "encoder.h"
#include "line_cases.h"
#include "long_texts.h"

// Without operands each of these returns its base codeword; extra parts after the mnemonic are
// echoed but leave the codeword unchanged.
TEST(Convert, EchoesTheLineThenEncodesInstructionsWithoutOperands) {
  ExpectLinesAt(
      {
          {{"HLT"}, 0x0400, "12:\tHLT\n"},
          {{"PUSHPC", "a1"}, 0x0808, "12:\tPUSHPC\ta1\n"},
          {{"RET"}, 0x080C, "12:\tRET\n"},
          {{"HLT", "x", "y"}, 0x0400, "12:\tHLT\tx\ty\n"},
          // Parts from partCount on are neither echoed nor read.
          {{"HLT", "x", "y"}, 0x0400, "12:\tHLT\tx\n", 2},
      },
      12);
}

// A part 0 starting with lowercase 0x is read as hex, and later parts are echoed but not encoded.
// "0x" alone gives 0, and the eleven-character text gives 0 with a report of its length. Each
// uppercase digit in 0xAB prints its own CharToInt report.
TEST(Convert, TakesAPart0BeginningWith0xAsARawDataWord) {
  ExpectLinesAt(
      {
          {{"0x12345678"}, 0x12345678, "3:\t0x12345678\n"},
          {{"0x0000ffff"}, 0xffff, "3:\t0x0000ffff\n"},
          {{"0x00010000"}, 0x00010000, "3:\t0x00010000\n"},
          {{"0x1234", "ADD", "a1"}, 0x1234, "3:\t0x1234\tADD\ta1\n"},
          {{"0x"}, 0, "3:\t0x\n"},
          {{"0x123456789"},
           0,
           "3:\t0x123456789\nHexTextToInt Error: this is not a string with 8-digit hexadecimal "
           "value!\nLength of string is: 11, the string is: \"0x123456789\".\n"},
          {{"0xAB"},
           0x110,
           "3:\t0xAB\n\nCharToInt ERROR: the character is out of [0-9a-f] range!\n"
           "\nCharToInt ERROR: the character is out of [0-9a-f] range!\n"},
      },
      3);
}

// Mnemonics are matched by case, so "add" fails. "0X12" fails because only lowercase 0x marks a
// data word, and plain digits are no data word either. With a count of 0 the echo is the bare
// index, but the report still quotes part 0.
TEST(Convert, ReportsAPart0ThatIsNoInstruction) {
  ExpectLinesAt(
      {
          {{"add", "a1", "b2"},
           0,
           "5:\tadd\ta1\tb2\nConvert Error: add is not a recognized instruction, 0x0000 "
           "codeword will be returned.\n"},
          {{"0X12"},
           0,
           "5:\t0X12\nConvert Error: 0X12 is not a recognized instruction, 0x0000 codeword "
           "will be returned.\n"},
          {{"12"},
           0,
           "5:\t12\nConvert Error: 12 is not a recognized instruction, 0x0000 codeword will "
           "be returned.\n"},
          // A line whose only part was a label: no parts, but part 0 still holds the label.
          {{"here:"},
           0,
           "5:\nConvert Error: here: is not a recognized instruction, 0x0000 codeword will be "
           "returned.\n",
           0},
          {{""},
           0,
           "5:\nConvert Error:  is not a recognized instruction, 0x0000 codeword will be "
           "returned.\n",
           0},
      },
      5);
}

// Checks echoes whose total length falls on and around 256 characters, whether in one long part or
// many short ones. No echo may be cut or split, and a report quoting a long part must keep it
// whole.
TEST(Convert, EchoesLongLinesAndPartsSentByThemselvesWhole) {
  const std::string k254 = CyclingText(254, 'a');
  const std::string k255 = CyclingText(255, 'b');
  const std::string k256 = CyclingText(256, 'c');
  const std::string k300 = CyclingText(300, 'd');
  const std::string k400 = CyclingText(400, 'e');
  const std::string k600 = CyclingText(600, 'f');
  const std::string k2000 = CyclingText(2000, 'g');
  // The echo at line index 4321: the index, ":", a tab before each part, a line break.
  const auto echo = [](const std::vector<std::string>& parts) {
    std::string text = "4321:";
    for (const std::string& part : parts)
      text += "\t" + part;
    return text + "\n";
  };
  std::vector<LineCase> cases = {
      {{"HLT", k254}, 0x0400, "4321:\tHLT\t" + k254 + "\n"},
      {{"HLT", k255}, 0x0400, "4321:\tHLT\t" + k255 + "\n"},
      {{"HLT", k256}, 0x0400, "4321:\tHLT\t" + k256 + "\n"},
      {{"RET", k300, k400}, 0x080C, "4321:\tRET\t" + k300 + "\t" + k400 + "\n"},
      {{"PUSHPC", "a1", k600, "", "b2", k2000},
       0x0808,
       "4321:\tPUSHPC\ta1\t" + k600 + "\t\tb2\t" + k2000 + "\n"},
      // Parts past the count are not echoed, however long.
      {{"HLT", "x", k2000}, 0x0400, "4321:\tHLT\tx\n", 2},
      {{k300},
       0,
       "4321:\t" + k300 + "\nConvert Error: " + k300 +
           " is not a recognized instruction, 0x0000 codeword will be returned.\n"},
      {{"0x" + k300},
       0,
       "4321:\t0x" + k300 +
           "\nHexTextToInt Error: this is not a string with 8-digit hexadecimal value!\n"
           "Length of string is: 302, the string is: \"0x" +
           k300 + "\".\n"},
      {{"ADD", k600, "b1"},
       0x8000,
       "4321:\tADD\t" + k600 +
           "\tb1\nError on line 4321: first operand for ADD operation should be a0...a7;\n"
           "Currently, " +
           k600 + " is used instead.\n"},
  };
  {
    // A line of short parts over 256 characters, and the same line ending in a part of 255.
    std::vector<std::string> parts = {"HLT"};
    for (int i = 10; i < 50; ++i)
      parts.push_back("operand" + std::to_string(i));
    cases.push_back({parts, 0x0400, echo(parts)});
    parts.push_back(k255);
    cases.push_back({parts, 0x0400, echo(parts)});
  }
  // Lines whose end falls on every place around 256 characters, in one part or in many.
  for (std::size_t size = 230; size <= 262; ++size) {
    const std::vector<std::string> parts = {"HLT", "a1", CyclingText(size, 'h')};
    cases.push_back({parts, 0x0400, echo(parts)});
  }
  // Varying the first part from 1 to 9 characters shifts where each of the 35 eight-character
  // tab-and-part pieces falls, relative to the 256-character mark, across a roughly 290-character
  // echo.
  for (std::size_t first = 1; first <= 9; ++first) {
    std::vector<std::string> parts = {"RET", CyclingText(first, 'i')};
    for (int i = 0; i < 35; ++i)
      parts.push_back(CyclingText(7, static_cast<char>('a' + i % 26)));
    cases.push_back({parts, 0x080C, echo(parts)});
  }
  ExpectLinesAt(cases, 4321);
}

// With no operands, each mnemonic returns the base codeword listed here. Mnemonics that share a
// base, such as LD, LDi and LDg, differ only once their operands are parsed.
TEST(Convert, StartsEveryMnemonicFromItsBaseCodeword) {
  struct Row {
    std::string mnemonic;
    uint32_t baseCodeword;
  };
  const Row rows[] = {
      {"ADD", 0x8000},    {"SUB", 0x9000},  {"CMP", 0x9001},  {"ADDC", 0x8008}, {"SUBC", 0x9008},
      {"AND", 0xA000},    {"ANDN", 0xB000}, {"OR", 0xC000},   {"ORN", 0xD000},  {"XOR", 0xE000},
      {"XNOR", 0xF000},   {"SHL", 0xA010},  {"SHR", 0xB010},  {"ASHL", 0xA014}, {"ASHR", 0xB014},
      {"ROLC", 0xA018},   {"RORC", 0xB018}, {"ROT", 0xC010},  {"INV", 0xE010},  {"ZERO", 0x8010},
      {"MOV", 0x1000},    {"LD", 0x4000},   {"ST", 0x6000},   {"LDi", 0x4000},  {"STi", 0x6000},
      {"LDg", 0x4000},    {"STg", 0x6000},  {"JMP", 0x2000},  {"JMPg", 0x2000}, {"JC", 0x2400},
      {"JCg", 0x2400},    {"JN", 0x2200},   {"JNg", 0x2200},  {"JZ", 0x2100},   {"JZg", 0x2100},
      {"JNC", 0x2300},    {"JNCg", 0x2300}, {"JNN", 0x2500},  {"JNNg", 0x2500}, {"JNZ", 0x2600},
      {"JNZg", 0x2600},   {"JSR", 0x2700},  {"JSRg", 0x2700}, {"PUSH", 0x0800}, {"POP", 0x0804},
      {"PUSHPC", 0x0808}, {"RET", 0x080C},  {"HLT", 0x0400},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mnemonic);
    ConsoleCapture console;
    // Without operands every encoder returns the base codeword it was given.
    const std::string_view parts[] = {row.mnemonic};
    // Only the start of the console text is checked, since an encoder may print a missing-operand
    // report after the echo, as LD and JMP do.
    EXPECT_EQ(row.baseCodeword, Convert(parts, 1, 0));
    EXPECT_TRUE(console.Text().starts_with("0:\t" + row.mnemonic + "\n"));
  }
}

// Only whole parts below partCount that equal an alias are replaced, part 0 included, and nothing
// is printed. Brackets, a colon, lowercase, a longer name and an existing s3 are left as they are.
// Hi8 and IR map to s0 and s1, SR to s2, PF and SP both to s3, and OP, OS, IP and IS to s4 through
// s7.
TEST(SpRegNameSubstitution, ReplacesWholeAliasesBelowThePartCount) {
  struct Case {
    std::vector<std::string> parts;
    int32_t partCount;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {{"MOV", "Hi8", "IR"}, 3, {"MOV", "s0", "s1"}},
      {{"X", "SR", "PF", "SP"}, 4, {"X", "s2", "s3", "s3"}},
      {{"OP", "OS", "IP", "IS"}, 4, {"s4", "s5", "s6", "s7"}},
      {{"MOV", "[SP]", "SP:", "sp"}, 4, {"MOV", "[SP]", "SP:", "sp"}},
      {{"MOV", "s3", "SPX"}, 3, {"MOV", "s3", "SPX"}},
      {{"PUSH", "SP", "SP"}, 2, {"PUSH", "s3", "SP"}},
      {{"SP"}, 0, {"SP"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string_view> parts = Views(c.parts);
    ConsoleCapture console;
    SpRegNameSubstitution(parts, c.partCount);
    EXPECT_EQ(Views(c.expected), parts);
    EXPECT_EQ("", console.Text());
  }
}

// After replacement, PUSHPC still returns its base 0x0808 and the echo shows s3 and s1. A lone SP
// becomes s3 as part 0, which Convert then reports as no instruction, appended to the earlier echo
// in the same capture.
TEST(SpRegNameSubstitution, LetsConvertEchoAndEncodeTheRegisters) {
  std::vector<std::string_view> parts = {"PUSHPC", "SP", "IR"};
  SpRegNameSubstitution(parts, 3);
  ConsoleCapture console;
  EXPECT_EQ(0x0808u, Convert(parts, 3, 2));
  EXPECT_EQ("2:\tPUSHPC\ts3\ts1\n", console.Text());

  std::vector<std::string_view> alone = {"SP"};
  SpRegNameSubstitution(alone, 1);
  EXPECT_EQ(0u, Convert(alone, 1, 3));
  EXPECT_EQ(
      "2:\tPUSHPC\ts3\ts1\n3:\ts3\nConvert Error: s3 is not a recognized instruction, 0x0000 "
      "codeword will be returned.\n",
      console.Text());
}

// The pieces are joined after "Error on line " and the index with no line break added before them.
// The last text supplies the closing line break.
TEST(PrintLineError, JoinsLineIndexTextsAndMnemonicWithoutLineBreakAhead) {
  ConsoleCapture console;
  PrintLineError(42, ": operand a for ", "ADD", " operation should be a0...a7.\n");
  EXPECT_EQ("Error on line 42: operand a for ADD operation should be a0...a7.\n", console.Text());
}

// True only for exactly two characters whose first is one of the allowed letters. The digit is not
// limited to 0 through 7 here, so a9 passes and range reports are left to the encoders.
TEST(IsRegisterOperand, WantsTwoCharactersAndABankLetterOfTheSlot) {
  EXPECT_TRUE(IsRegisterOperand("a1", "a"));
  EXPECT_TRUE(IsRegisterOperand("a9", "a"));
  EXPECT_TRUE(IsRegisterOperand("s1", "as"));
  EXPECT_TRUE(IsRegisterOperand("b7", "bs"));
  EXPECT_FALSE(IsRegisterOperand("A1", "a"));
  EXPECT_FALSE(IsRegisterOperand("a10", "a"));
  EXPECT_FALSE(IsRegisterOperand("a", "a"));
  EXPECT_FALSE(IsRegisterOperand("b1", "as"));
  EXPECT_FALSE(IsRegisterOperand("", "a"));
}
