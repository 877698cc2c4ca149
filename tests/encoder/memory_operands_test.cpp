/*
 * Tests for MemAccessOpParser and JumpOpParser through Convert, using ExpectLines tables of parts,
 * expected codeword and expected console text at line index 7. Load and store lines take a
 * register, then an immediate, a short or long direct address, or a b register in brackets or
 * braces, single or doubled; jumps take one such address. The form is chosen by the shape and
 * length of the operand text, not by the mnemonic suffix, and the two-word forms return a codeword
 * above 0xffff. kBadDigitMessage is the expected text of the report printed for each bad hex
 * digit.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console_capture.h"
#include "encoder.h"
#include "expected_messages.h"
#include "line_cases.h"

// The two-word forms put the immediate or long address in the low 16 or 24 bits of the result: LDi
// a1 0x1234 gives 0x41001234, and LDg a1 [0x123456] gives 0x59123456. Parts after the second
// operand are echoed and ignored.
TEST(MemAccessOpParser, EncodesEveryAddressingForm) {
  ExpectLines({
      {{"LDi", "a1", "0x1234"}, 0x41001234, "7:\tLDi\ta1\t0x1234\n"},
      {{"ST", "a2", "0x00ff"}, 0x620000ff, "7:\tST\ta2\t0x00ff\n"},
      {{"LD", "a1", "[0x12]"}, 0x5112, "7:\tLD\ta1\t[0x12]\n"},
      {{"LDg", "a1", "[0x123456]"}, 0x59123456, "7:\tLDg\ta1\t[0x123456]\n"},
      {{"STg", "a2", "[0x00abcd]"}, 0x7a00abcd, "7:\tSTg\ta2\t[0x00abcd]\n"},
      {{"LD", "s1", "[b2]"}, 0x4950, "7:\tLD\ts1\t[b2]\n"},
      {{"ST", "a3", "{b4}"}, 0x6b81, "7:\tST\ta3\t{b4}\n"},
      // The double forms print their trace with no line break.
      {{"LD", "a1", "[[b2]]"}, 0x4942, "7:\tLD\ta1\t[[b2]]\n[[]]"},
      {{"ST", "s2", "{{b3}}"}, 0x6a73, "7:\tST\ts2\t{{b3}}\n{{}}"},
      {{"LD", "a1", "[[b1]]"}, 0x4922, "7:\tLD\ta1\t[[b1]]\n[[]]"},
      {{"ST", "a1", "[b1]", "junk"}, 0x6920, "7:\tST\ta1\t[b1]\tjunk\n"},
  });
}

// The suffix has no effect: LDi and LDg with [0x12] both give the short 0x5112, and plain LD with
// a hex immediate gives the two-word immediate form. A bare "0x" is an immediate of 0.
TEST(MemAccessOpParser, ChoosesTheFormByShapeNotBySuffix) {
  ExpectLines({
      {{"LDi", "a1", "[0x12]"}, 0x5112, "7:\tLDi\ta1\t[0x12]\n"},
      {{"LDg", "a1", "[0x12]"}, 0x5112, "7:\tLDg\ta1\t[0x12]\n"},
      {{"LD", "a1", "0x0000ffff"}, 0x4100ffff, "7:\tLD\ta1\t0x0000ffff\n"},
      {{"LD", "a1", "0x"}, 0x41000000, "7:\tLD\ta1\t0x\n"},
      {{"LDi", "s1", "0x0000"}, 0x41100000, "7:\tLDi\ts1\t0x0000\n"},
      // Any ten characters between "[" and "]" are the long direct form.
      {{"LD", "a1", "[[0x1234]]"}, 0x59001234, "7:\tLD\ta1\t[[0x1234]]\n"},
      {{"LD", "a1", "[12345678]"},
       0x59000000,
       "7:\tLD\ta1\t[12345678]\nHexTextToInt Error: this is not a string with 8-digit "
       "hexadecimal value!\nLength of string is: 10, the string is: \"[12345678]\".\n"},
  });
}

// Each bad digit prints one report, and whatever value results is cut to the short or long address
// field, so [0xGabcde] still ends in abcde.
TEST(MemAccessOpParser, CutsDirectAddressesToTheirWidth) {
  ExpectLines({
      {{"LD", "a1", "[0xGG]"},
       0x5110,
       "7:\tLD\ta1\t[0xGG]\n" + kBadDigitMessage + kBadDigitMessage},
      {{"LDg", "a1", "[0xGabcde]"}, 0x590abcde, "7:\tLDg\ta1\t[0xGabcde]\n" + kBadDigitMessage},
      // The top bit of each width stays.
      {{"LD", "a1", "[0x80]"}, 0x5180, "7:\tLD\ta1\t[0x80]\n"},
      {{"LDg", "a1", "[0x800000]"}, 0x59800000, "7:\tLDg\ta1\t[0x800000]\n"},
      {{"ST", "a2", "[0xff]"}, 0x72ff, "7:\tST\ta2\t[0xff]\n"},
      {{"STg", "a2", "[0xffffff]"}, 0x7affffff, "7:\tSTg\ta2\t[0xffffff]\n"},
  });
}

// On an error the codeword keeps the fields set before the failing operand. A missing or bad first
// register leaves the base 0x4000 or 0x6000, while later errors keep the register bits; for
// example, LD a1 with an immediate above 0xffff returns 0x4100. A first register numbered above 7
// is reported, yet the line still returns more than the base.
TEST(MemAccessOpParser, ReportsEachOperandItCannotEncode) {
  const std::string wrongSecond = " operation.\n";
  ExpectLines({
      {{"LD"}, 0x4000, "7:\tLD\nError on line 7: no operands for LD operation.\n"},
      {{"LD", "b1", "[b2]"},
       0x4000,
       "7:\tLD\tb1\t[b2]\nError on line 7: wrong first operand for LD operation.\n"},
      {{"ST", "s12", "[b2]"},
       0x6000,
       "7:\tST\ts12\t[b2]\nError on line 7: wrong first operand for ST operation.\n"},
      {{"LD", "a9", "[b1]"},
       0x4820,
       "7:\tLD\ta9\t[b1]\nError on line 7: first operand a for LD operation should be "
       "a0...a7 or s0...s7.\n"},
      {{"LD", "s9", "[b1]"},
       0x4830,
       "7:\tLD\ts9\t[b1]\nError on line 7: first operand a for LD operation should be "
       "a0...a7 or s0...s7.\n"},
      {{"LD", "a1"},
       0x4100,
       "7:\tLD\ta1\nError on line 7: Operation LD needs two operands. Only one operand is "
       "present.\n"},
      {{"LD", "a1", "0x12345"},
       0x4100,
       "7:\tLD\ta1\t0x12345\nError on line 7: second operand (immediate value) for LD "
       "operation could not be bigger than 0xffff.\n"},
      {{"STi", "a1", "0xffffffff"},
       0x6100,
       "7:\tSTi\ta1\t0xffffffff\nError on line 7: second operand (immediate value) for STi "
       "operation could not be bigger than 0xffff.\n"},
      {{"LD", "a1", "[0x1234]"},
       0x4100,
       "7:\tLD\ta1\t[0x1234]\nError on line 7: wrong second operand for LD" + wrongSecond},
      // An s register takes no direct address.
      {{"LD", "s1", "[0x12]"},
       0x4110,
       "7:\tLD\ts1\t[0x12]\nError on line 7: wrong second operand for LD" + wrongSecond},
      {{"STg", "s1", "[0x123456]"},
       0x6110,
       "7:\tSTg\ts1\t[0x123456]\nError on line 7: wrong second operand for STg" + wrongSecond},
      {{"LD", "a1", "[b]"},
       0x4100,
       "7:\tLD\ta1\t[b]\nError on line 7: wrong second operand for LD" + wrongSecond},
      {{"LD", "a1", "[b9]"},
       0x4900,
       "7:\tLD\ta1\t[b9]\nError on line 7: for LD operation register with address should "
       "have index 0 to 7.\n"},
      {{"LD", "a1", "[[b9]]"},
       0x4902,
       "7:\tLD\ta1\t[[b9]]\n[[]]Error on line 7: for LD operation register with address "
       "should have index 0 to 7.\n"},
      {{"ST", "a1", "{{bX}}"},
       0x6903,
       "7:\tST\ta1\t{{bX}}\n{{}}" + kBadDigitMessage +
           "Error on line 7: for ST operation register with address should have index 0 to "
           "7.\n"},
  });
}

// Direct addresses choose the short or long form by length, as loads do, regardless of the g
// suffix, and operands after the first are ignored.
TEST(JumpOpParser, EncodesEveryAddressingForm) {
  ExpectLines({
      {{"JMP", "[0x40]"}, 0x3040, "7:\tJMP\t[0x40]\n"},
      {{"JSRg", "[0x123456]"}, 0x3f123456, "7:\tJSRg\t[0x123456]\n"},
      {{"JZ", "[b1]"}, 0x2920, "7:\tJZ\t[b1]\n"},
      {{"JNZ", "{b7}"}, 0x2ee1, "7:\tJNZ\t{b7}\n"},
      // The double forms give the kinds of the single ones, without a trace.
      {{"JC", "[[b2]]"}, 0x2c40, "7:\tJC\t[[b2]]\n"},
      {{"JN", "{{b5}}"}, 0x2aa1, "7:\tJN\t{{b5}}\n"},
      {{"JMP", "[[b1]]"}, 0x2820, "7:\tJMP\t[[b1]]\n"},
      {{"JMP", "[0x123456]"}, 0x38123456, "7:\tJMP\t[0x123456]\n"},
      {{"JMPg", "[0x12]"}, 0x3012, "7:\tJMPg\t[0x12]\n"},
      {{"JNCg", "[[0x1234]]"}, 0x3b001234, "7:\tJNCg\t[[0x1234]]\n"},
      {{"JNNg", "[0x00ff00]"}, 0x3d00ff00, "7:\tJNNg\t[0x00ff00]\n"},
      {{"JMP", "[0x80]"}, 0x3080, "7:\tJMP\t[0x80]\n"},
      {{"JMPg", "[0x800000]"}, 0x38800000, "7:\tJMPg\t[0x800000]\n"},
      {{"JZ", "[b1]", "[b2]"}, 0x2920, "7:\tJZ\t[b1]\t[b2]\n"},
  });
}

// A bare hex value, or a bracketed address of neither the short nor the long length, is reported
// together with the operand's length and text, and the codeword stays at the base. A register
// index above 7 is reported, but the register form's bits are still returned.
TEST(JumpOpParser, ReportsEachOperandItCannotEncode) {
  ExpectLines({
      {{"JMP"},
       0x2000,
       "7:\tJMP\nError on line 7: no operands for JMP operation, it needs one (address to jump "
       "to).\n"},
      {{"JMP", "0x12"},
       0x2000,
       "7:\tJMP\t0x12\nError on line 7: wrong operand(s) for JMP operation.\nOperand is 4 "
       "characters in length, and is 0x12\n"},
      {{"JZg", "[0x1234]"},
       0x2100,
       "7:\tJZg\t[0x1234]\nError on line 7: wrong operand(s) for JZg operation.\nOperand is 8 "
       "characters in length, and is [0x1234]\n"},
      {{"JMP", "[b8]"},
       0x2800,
       "7:\tJMP\t[b8]\nError on line 7: for JMP operation register with address should have "
       "index 0 to 7.\n"},
      {{"JSR", "{{b9}}"},
       0x2f01,
       "7:\tJSR\t{{b9}}\nError on line 7: for JSR operation register with address should "
       "have index 0 to 7.\n"},
  });
}
