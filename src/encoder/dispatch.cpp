// Mnemonic dispatch: the instruction set table, the special register aliases, the line echo and
// the pieces every operand encoder shares (line error message, register operand rule).
// A line whose part 0 names no instruction is a raw data word when it begins with "0x" and
// otherwise yields the codeword 0 after a report.
#include "encoder.h"

#include <array>
#include <cstddef>
#include <iostream>

#include "console_out.h"
#include "literals.h"
#include "text_format.h"

namespace {
struct InstructionRow {
  std::string_view mnemonic;
  std::string_view secondMnemonic;  // empty: the row has one mnemonic
  uint32_t baseCodeword;
  OperandEncoder encoder;  // nullptr: the operands are echoed, never read
};

// Compared in this order; the first row whose mnemonic matches part 0 decides. Three other
// places know the mnemonics and must change with this table: IsTwoWordMnemonic in
// src/source/labels.cpp (the lines of two words), OperandLength and kShortAluMnemonics in
// src/source/substitution.cpp (the digits of a replaced name), and fuzz/asm16.dict. HACKING.md,
// "Changing an instruction", lists the steps.
constexpr InstructionRow kInstructionSet[] = {
    {"ADD", "", 0x8000, ArLogOpParser},
    {"SUB", "", 0x9000, ArLogOpParser},
    {"CMP", "", 0x9001, CMPandShiftOpParser},
    {"ADDC", "", 0x8008, ArCarryOpParser},
    {"SUBC", "", 0x9008, ArCarryOpParser},
    {"AND", "", 0xA000, ArLogOpParser},
    {"ANDN", "", 0xB000, ArLogOpParser},
    {"OR", "", 0xC000, ArLogOpParser},
    {"ORN", "", 0xD000, ArLogOpParser},
    {"XOR", "", 0xE000, ArLogOpParser},
    {"XNOR", "", 0xF000, ArLogOpParser},
    {"SHL", "", 0xA010, CMPandShiftOpParser},
    {"SHR", "", 0xB010, CMPandShiftOpParser},
    {"ASHL", "", 0xA014, CMPandShiftOpParser},
    {"ASHR", "", 0xB014, CMPandShiftOpParser},
    {"ROLC", "", 0xA018, CMPandShiftOpParser},
    {"RORC", "", 0xB018, CMPandShiftOpParser},
    {"ROT", "", 0xC010, RotOpParser},
    {"INV", "", 0xE010, CMPandShiftOpParser},
    {"ZERO", "", 0x8010, CMPandShiftOpParser},
    {"MOV", "", 0x1000, MovOpParser},
    {"LD", "", 0x4000, MemAccessOpParser},
    {"ST", "", 0x6000, MemAccessOpParser},
    {"LDi", "", 0x4000, MemAccessOpParser},
    {"STi", "", 0x6000, MemAccessOpParser},
    {"LDg", "", 0x4000, MemAccessOpParser},
    {"STg", "", 0x6000, MemAccessOpParser},
    {"JMP", "JMPg", 0x2000, JumpOpParser},
    {"JC", "JCg", 0x2400, JumpOpParser},
    {"JN", "JNg", 0x2200, JumpOpParser},
    {"JZ", "JZg", 0x2100, JumpOpParser},
    {"JNC", "JNCg", 0x2300, JumpOpParser},
    {"JNN", "JNNg", 0x2500, JumpOpParser},
    {"JNZ", "JNZg", 0x2600, JumpOpParser},
    {"JSR", "JSRg", 0x2700, JumpOpParser},
    {"PUSH", "", 0x0800, StackOpParser},
    {"POP", "", 0x0804, StackOpParser},
    {"PUSHPC", "", 0x0808, nullptr},
    {"RET", "", 0x080C, nullptr},
    {"HLT", "", 0x0400, nullptr},
};

struct AliasRow {
  std::string_view alias;
  std::string_view registerName;
};

// Compared in this order; "PF" and "SP" name the same register.
constexpr AliasRow kSpecialRegisterAliases[] = {
    {"Hi8", "s0"}, {"IR", "s1"}, {"SR", "s2"}, {"PF", "s3"}, {"SP", "s3"},
    {"OP", "s4"},  {"OS", "s5"}, {"IP", "s6"}, {"IS", "s7"},
};

// The first letters of the aliases above.
constexpr std::string_view kAliasInitials = "HISPO";

// True when set holds c; a plain loop, as the sets are a few letters long.
constexpr bool IsOneOf(std::string_view set, char c) {
  for (const char member : set) {
    if (member == c)
      return true;
  }
  return false;
}

constexpr bool IsEveryAliasInitialListed() {
  for (const AliasRow& row : kSpecialRegisterAliases) {
    if (!IsOneOf(kAliasInitials, row.alias[0]))
      return false;
  }
  return true;
}
static_assert(IsEveryAliasInitialListed(), "an alias would never be replaced");

// Every mnemonic of a row starts with the same letter, so most rows are passed over on it,
// and only the rows between the first and the last of a letter are compared at all.
constexpr bool DoesEveryRowKeepItsLetter() {
  for (const InstructionRow& row : kInstructionSet) {
    if (!row.secondMnemonic.empty() && row.secondMnemonic[0] != row.mnemonic[0])
      return false;
  }
  return true;
}
static_assert(DoesEveryRowKeepItsLetter(),
              "a second mnemonic would be looked for by its row's letter");

struct RowRange {
  std::size_t first = 0;
  std::size_t end = 0;
};

constexpr std::array<RowRange, 256> kRowsByLetter = [] {
  std::array<RowRange, 256> ranges{};
  for (std::size_t i = 0; i < std::size(kInstructionSet); ++i) {
    RowRange& range = ranges[static_cast<unsigned char>(kInstructionSet[i].mnemonic[0])];
    if (range.end == 0)
      range.first = i;
    range.end = i + 1;
  }
  return ranges;
}();

bool RowMatches(const InstructionRow& row, std::string_view mnemonic) {
  if (mnemonic.empty() || mnemonic[0] != row.mnemonic[0])
    return false;
  return mnemonic == row.mnemonic ||
         (!row.secondMnemonic.empty() && mnemonic == row.secondMnemonic);
}

// Room that the echo takes at a time: the line number and the parts that fit, each with the
// character that follows it. A part of kEchoRoom characters or more never fits in fresh room
// with that character, so it is sent to the console by itself.
constexpr std::size_t kEchoRoom = 256;

// The echo shows the parts after alias substitution, before any report about the line.
void EchoLine(ConsoleOut& console, std::span<const std::string_view> parts, int32_t partCount,
              std::string_view lineNumber) {
  char* at = console.Room(kEchoRoom);
  char* end = at + kEchoRoom;
  at = FormatText(at, lineNumber);
  *at++ = ':';
  for (int32_t i = 0; i < partCount; ++i) {
    *at++ = '\t';
    at = console.PutText(at, end, parts[static_cast<std::size_t>(i)], 1, kEchoRoom);
  }
  *at++ = '\n';
  console.Commit(at);
}
}  // namespace

uint32_t Convert(std::span<const std::string_view> parts, int32_t partCount, int32_t lineIndex) {
  ConsoleOut console;
  char lineNumber[kDecimalDigits];
  return ConvertLine(console, parts, partCount, lineIndex,
                     {lineNumber, FormatDecimal(lineNumber, lineIndex)});
}

uint32_t ConvertLine(ConsoleOut& console, std::span<const std::string_view> parts,
                     int32_t partCount, int32_t lineIndex, std::string_view lineNumber) {
  EchoLine(console, parts, partCount, lineNumber);
  // A line without parts still has its part 0 compared: it may hold a label's text.
  const std::string_view mnemonic = parts[0];
  const RowRange range =
      mnemonic.empty() ? RowRange{} : kRowsByLetter[static_cast<unsigned char>(mnemonic[0])];
  for (std::size_t i = range.first; i < range.end; ++i) {
    const InstructionRow& row = kInstructionSet[i];
    if (!RowMatches(row, mnemonic))
      continue;
    if (row.encoder == nullptr)
      return row.baseCodeword;
    return row.encoder(parts, partCount, lineIndex, row.baseCodeword);
  }
  if (mnemonic.starts_with("0x"))
    return static_cast<uint32_t>(HexTextToInt(mnemonic));
  std::cout << "Convert Error: " << mnemonic
            << " is not a recognized instruction, 0x0000 codeword will be returned.\n";
  return 0;
}

void SpRegNameSubstitution(std::span<std::string_view> parts, int32_t partCount) {
  for (int32_t i = 0; i < partCount; ++i) {
    std::string_view& part = parts[static_cast<std::size_t>(i)];
    // Register operands and numbers are passed over on their first letter.
    if (part.empty() || !IsOneOf(kAliasInitials, part[0]))
      continue;
    for (const AliasRow& row : kSpecialRegisterAliases) {
      if (part != row.alias)
        continue;
      part = row.registerName;
      break;
    }
  }
}

void PrintLineError(int32_t lineIndex, std::string_view first, std::string_view mnemonic,
                    std::string_view second) {
  std::cout << "Error on line " << lineIndex << first << mnemonic << second;
}

bool IsRegisterOperand(std::string_view part, std::string_view banks) {
  return part.size() == 2 && IsOneOf(banks, part[0]);
}

uint32_t DigitValue(char digit) {
  return static_cast<uint32_t>(CharToInt(digit));
}

uint32_t EncodeFirstRegister(std::string_view reg, std::string_view mnemonic, int32_t lineIndex,
                             uint32_t codeword) {
  if (reg[0] == 's')
    codeword |= kSFlag;
  const uint32_t index = DigitValue(reg[1]);
  if (index > kMaxRegisterIndex) {
    PrintLineError(lineIndex, ": first operand a for ", mnemonic,
                   " operation should be a0...a7 or s0...s7.\n");
    return codeword;
  }
  return codeword | (index << kAFieldShift);
}
