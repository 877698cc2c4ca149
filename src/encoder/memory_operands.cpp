// Operand encoders of the loads, stores and jumps. The addressing form is chosen by the shape
// of the address operand alone (its length and a few character positions); the mnemonic's
// "i" or "g" suffix is never read. The immediate word form and the long direct form give two
// words: the instruction word moves to the high half of the codeword.
#include "encoder.h"

#include <iostream>

#include "literals.h"

namespace {
enum class AddressForm {
  kImmediate,
  kShortDirect,
  kLongDirect,
  kBracket,
  kBrace,
  kDoubleBracket,
  kDoubleBrace,
  kNone,
};

constexpr uint32_t kShortDirectMode = 0x1000;
constexpr uint32_t kLongDirectMode = 0x1800;
constexpr uint32_t kShortAddressMask = 0xff;
constexpr uint32_t kLongAddressMask = 0xffffff;
constexpr uint32_t kMaxImmediateWord = 0xffff;
constexpr uint32_t kSecondWordShift = 16;

// Mode and kind bits of the register-indirect forms, for loads and stores and for jumps.
struct IndirectForm {
  AddressForm form;
  uint32_t memoryBits;
  uint32_t jumpBits;
  std::size_t digitPosition;
  std::string_view memoryTrace;  // printed, without a line break, before the digit is read
};
constexpr IndirectForm kIndirectForms[] = {
    {AddressForm::kBracket, 0x0800, 0x0800, 2, ""},
    {AddressForm::kBrace, 0x0801, 0x0801, 2, ""},
    {AddressForm::kDoubleBracket, 0x0802, 0x0800, 3, "[[]]"},
    {AddressForm::kDoubleBrace, 0x0803, 0x0801, 3, "{{}}"},
};

bool IsWrappedRegister(std::string_view operand, std::string_view open, std::string_view close) {
  return operand.size() == open.size() + 2 + close.size() && operand.starts_with(open) &&
         operand.ends_with(close) && operand[open.size()] == 'b';
}

// The shape tests in their order; takesDirect is false for a load or store of an s register.
AddressForm ClassifyAddress(std::string_view operand, bool takesImmediate, bool takesDirect) {
  if (takesImmediate && operand.starts_with("0x"))
    return AddressForm::kImmediate;
  if (takesDirect && operand.size() == 6 && operand.starts_with("[0x") && operand[5] == ']') {
    return AddressForm::kShortDirect;
  }
  if (takesDirect && operand.size() == 10 && operand[0] == '[' && operand[9] == ']') {
    return AddressForm::kLongDirect;
  }
  if (IsWrappedRegister(operand, "[", "]"))
    return AddressForm::kBracket;
  if (IsWrappedRegister(operand, "{", "}"))
    return AddressForm::kBrace;
  if (IsWrappedRegister(operand, "[[", "]]"))
    return AddressForm::kDoubleBracket;
  if (IsWrappedRegister(operand, "{{", "}}"))
    return AddressForm::kDoubleBrace;
  return AddressForm::kNone;
}

uint32_t DirectAddress(std::string_view operand, uint32_t mask) {
  return static_cast<uint32_t>(HexTextToInt(operand)) & mask;
}

uint32_t EncodeIndirect(const IndirectForm& form, std::string_view operand, bool isJump,
                        std::string_view mnemonic, int32_t lineIndex, uint32_t codeword) {
  if (!isJump)
    std::cout << form.memoryTrace;
  codeword |= isJump ? form.jumpBits : form.memoryBits;
  const uint32_t index = DigitValue(operand[form.digitPosition]);
  if (index > kMaxRegisterIndex) {
    PrintLineError(lineIndex, ": for ", mnemonic,
                   " operation register with address should have index 0 to 7.\n");
    return codeword;
  }
  return codeword | (index << kBFieldShift);
}

// Encodes a direct or indirect address operand whose form is known (not kImmediate, kNone).
uint32_t EncodeAddress(AddressForm form, std::string_view operand, bool isJump,
                       std::string_view mnemonic, int32_t lineIndex, uint32_t codeword) {
  if (form == AddressForm::kShortDirect) {
    return codeword | kShortDirectMode | DirectAddress(operand, kShortAddressMask);
  }
  if (form == AddressForm::kLongDirect) {
    const uint32_t instruction = codeword | kLongDirectMode;
    return (instruction << kSecondWordShift) | DirectAddress(operand, kLongAddressMask);
  }
  for (const IndirectForm& indirect : kIndirectForms) {
    if (indirect.form == form) {
      return EncodeIndirect(indirect, operand, isJump, mnemonic, lineIndex, codeword);
    }
  }
  return codeword;
}

// The immediate word form: the instruction, then the 16-bit value as the second word.
uint32_t EncodeImmediateWord(std::span<const std::string_view> parts, int32_t lineIndex,
                             uint32_t codeword) {
  const auto value = static_cast<uint32_t>(HexTextToInt(parts[2]));
  if (value <= kMaxImmediateWord)
    return (codeword << kSecondWordShift) | value;
  PrintLineError(lineIndex, ": second operand (immediate value) for ", parts[0],
                 " operation could not be bigger than 0xffff.\n");
  return codeword;
}
}  // namespace

uint32_t MemAccessOpParser(std::span<const std::string_view> parts, int32_t partCount,
                           int32_t lineIndex, uint32_t baseCodeword) {
  if (partCount <= 1) {
    PrintLineError(lineIndex, ": no operands for ", parts[0], " operation.\n");
    return baseCodeword;
  }
  const std::string_view reg = parts[1];
  if (!IsRegisterOperand(reg, "as")) {
    PrintLineError(lineIndex, ": wrong first operand for ", parts[0], " operation.\n");
    return baseCodeword;
  }
  const bool isSRegister = reg[0] == 's';
  const uint32_t codeword = EncodeFirstRegister(reg, parts[0], lineIndex, baseCodeword);
  if (partCount <= 2) {
    PrintLineError(lineIndex, ": Operation ", parts[0],
                   " needs two operands. Only one operand is present.\n");
    return codeword;
  }
  // The direct forms take an a register only.
  const AddressForm form = ClassifyAddress(parts[2], true, !isSRegister);
  if (form == AddressForm::kImmediate)
    return EncodeImmediateWord(parts, lineIndex, codeword);
  if (form == AddressForm::kNone) {
    PrintLineError(lineIndex, ": wrong second operand for ", parts[0], " operation.\n");
    return codeword;
  }
  return EncodeAddress(form, parts[2], false, parts[0], lineIndex, codeword);
}

uint32_t JumpOpParser(std::span<const std::string_view> parts, int32_t partCount, int32_t lineIndex,
                      uint32_t baseCodeword) {
  if (partCount <= 1) {
    PrintLineError(lineIndex, ": no operands for ", parts[0],
                   " operation, it needs one (address to jump to).\n");
    return baseCodeword;
  }
  const std::string_view operand = parts[1];
  const AddressForm form = ClassifyAddress(operand, false, true);
  if (form == AddressForm::kNone) {
    PrintLineError(lineIndex, ": wrong operand(s) for ", parts[0], " operation.\n");
    std::cout << "Operand is " << operand.size() << " characters in length, and is " << operand
              << "\n";
    return baseCodeword;
  }
  return EncodeAddress(form, operand, true, parts[0], lineIndex, baseCodeword);
}
