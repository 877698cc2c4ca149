/*
 * Checks how ALU, carry, compare-and-shift and rotate lines become 16-bit words, and what the
 * console shows for each. Every row gives a line's parts, the word expected after parsing, and the
 * console text. That text echoes the parts tab-separated after the line number 7, then any error
 * lines. The words show the layout the rows rely on: the operation in the top four bits, register
 * a in bits 8 to 10, b in bits 5 to 7, c in bits 0 to 2, and bit 11 marking an 8-bit immediate. A
 * failing row still pins a partial word, which records the fields that were filled before parsing
 * stopped.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console_capture.h"
#include "encoder.h"
#include "expected_messages.h"
#include "line_cases.h"

// Worked example: ADD a1 b2 c3 is 0x8000 + (1 << 8) + (2 << 5) + 3 = 0x8143. The immediate form
// ADD a1 0x12 sets bit 11 and puts the value in the low byte, giving 0x8912. An unprefixed number
// with a leading 0 is read as decimal, not octal: AND's 010 is 10, so the low byte is 0x0A.
TEST(ArLogOpParser, EncodesTheRegisterAndImmediateForms) {
  // The last row's trailing 3 hands over only three parts, so c3 is neither echoed nor encoded and
  // the word stays 0x8140.
  ExpectLines({
      {{"ADD", "a1", "b2"}, 0x8140, "7:\tADD\ta1\tb2\n"},
      {{"ADD", "a1", "b2", "c3"}, 0x8143, "7:\tADD\ta1\tb2\tc3\n"},
      {{"SUB", "a0", "b0", "c2"}, 0x9002, "7:\tSUB\ta0\tb0\tc2\n"},
      {{"ADD", "a1", "0x12"}, 0x8912, "7:\tADD\ta1\t0x12\n"},
      {{"AND", "a2", "010"}, 0xAA0A, "7:\tAND\ta2\t010\n"},
      {{"OR", "a0", "0b1010"}, 0xC80A, "7:\tOR\ta0\t0b1010\n"},
      {{"XNOR", "a7", "0xff"}, 0xFFFF, "7:\tXNOR\ta7\t0xff\n"},
      {{"ANDN", "a3", "07"}, 0xBB07, "7:\tANDN\ta3\t07\n"},
      {{"ORN", "a4", "0"}, 0xDC00, "7:\tORN\ta4\t0\n"},
      {{"XOR", "a5", "00"}, 0xED00, "7:\tXOR\ta5\t00\n"},
      // Parts after part 3, and after an immediate part 2, are not read.
      {{"ADD", "a1", "b2", "c3", "zz"}, 0x8143, "7:\tADD\ta1\tb2\tc3\tzz\n"},
      {{"ADD", "a1", "0x12", "c3"}, 0x8912, "7:\tADD\ta1\t0x12\tc3\n"},
      {{"ADD", "a1", "b2", "c3"}, 0x8140, "7:\tADD\ta1\tb2\n", 3},
  });
}

// A first operand that does not start with a lowercase a, or that runs past two letters (a10),
// leaves only the operation bits, 0x8000, and later operands are not read. A two-letter a operand
// with a bad digit gets the narrower "operand a" message, but b is still encoded: a8 b1 gives
// 0x8020.
TEST(ArLogOpParser, ReportsEachOperandItCannotEncode) {
  // An unprefixed 7 and a three-letter b12 both draw the generic "incorrect" message, since an
  // immediate is taken only when its text starts with 0. XOR a3 0x100 keeps the immediate bit
  // (0xEB00) but drops the value.
  ExpectLines({
      {{"ADD"},
       0x8000,
       "7:\tADD\nError on line 7: no operands for ADD operation -- minimum 2 operands are "
       "needed.\n"},
      {{"ADD", "b1", "b2"},
       0x8000,
       "7:\tADD\tb1\tb2\nError on line 7: first operand for ADD operation should be "
       "a0...a7;\nCurrently, b1 is used instead.\n"},
      {{"SUB", "A1"},
       0x9000,
       "7:\tSUB\tA1\nError on line 7: first operand for SUB operation should be "
       "a0...a7;\nCurrently, A1 is used instead.\n"},
      {{"ADD", "a10", "b2"},
       0x8000,
       "7:\tADD\ta10\tb2\nError on line 7: first operand for ADD operation should be "
       "a0...a7;\nCurrently, a10 is used instead.\n"},
      {{"ADD", "a8", "b1"},
       0x8020,
       "7:\tADD\ta8\tb1\nError on line 7: operand a for ADD operation should be a0...a7.\n"},
      {{"ADD", "aa", "b1"},
       0x8020,
       "7:\tADD\taa\tb1\nError on line 7: operand a for ADD operation should be a0...a7.\n"},
      {{"ADD", "aG", "b1"},
       0x8020,
       "7:\tADD\taG\tb1\n" + kBadDigitMessage +
           "Error on line 7: operand a for ADD operation should be a0...a7.\n"},
      {{"ADD", "a1"},
       0x8100,
       "7:\tADD\ta1\nError on line 7: operation ADD is missing 2nd operand -- needs at least 2 "
       "operands.\n"},
      {{"ADD", "a1", "b8", "c3"},
       0x8100,
       "7:\tADD\ta1\tb8\tc3\nError on line 7: operand b for ADD operation should be "
       "b0...b7.\n"},
      {{"ADD", "a1", "7"},
       0x8100,
       "7:\tADD\ta1\t7\nError on line 7: operands for ADD operation are incorrect\n"},
      {{"ADD", "a1", "b12"},
       0x8100,
       "7:\tADD\ta1\tb12\nError on line 7: operands for ADD operation are incorrect\n"},
      {{"XOR", "a3", "0x100"},
       0xEB00,
       "7:\tXOR\ta3\t0x100\nError on line 7: immediate value for XOR operation should be no "
       "more than 0xff\n"},
  });
}

// Only the character after c is read, so c23 encodes as 2 and c7x as 7. The third operand must be
// c2 to c7, so c0, c1 and c8 are refused. Refused rows keep a and b, giving 0x9140 for SUB a1 b2.
TEST(ArLogOpParser, ReadsTheCOperandByItsSecondCharacterAlone) {
  ExpectLines({
      {{"ADD", "a1", "b2", "c23"}, 0x8142, "7:\tADD\ta1\tb2\tc23\n"},
      {{"ADD", "a1", "b2", "c7x"}, 0x8147, "7:\tADD\ta1\tb2\tc7x\n"},
      {{"SUB", "a1", "b2", "c1"},
       0x9140,
       "7:\tSUB\ta1\tb2\tc1\nError on line 7: 3rd operand for SUB operation shold be "
       "c2...c7.\n"},
      {{"SUB", "a1", "b2", "c0"},
       0x9140,
       "7:\tSUB\ta1\tb2\tc0\nError on line 7: 3rd operand for SUB operation shold be "
       "c2...c7.\n"},
      {{"SUB", "a1", "b2", "c8"},
       0x9140,
       "7:\tSUB\ta1\tb2\tc8\nError on line 7: 3rd operand for SUB operation shold be "
       "c2...c7.\n"},
      // A lone "c" has no second character: a NUL is read in its place and refused.
      {{"ADD", "a1", "b2", "c"},
       0x8140,
       "7:\tADD\ta1\tb2\tc\n" + kBadDigitMessage +
           "Error on line 7: 3rd operand for ADD operation shold be c2...c7.\n"},
      {{"ADD", "a1", "b2", "cA"},
       0x8140,
       "7:\tADD\ta1\tb2\tcA\n" + kBadDigitMessage +
           "Error on line 7: 3rd operand for ADD operation shold be c2...c7.\n"},
      {{"ADD", "a1", "b2", "b3"},
       0x8140,
       "7:\tADD\ta1\tb2\tb3\nError on line 7: 3rd operand for ADD operation should start "
       "with 'c'\nNow operand is b3\n"},
      {{"AND", "a1", "b2", "x"},
       0xA140,
       "7:\tAND\ta1\tb2\tx\nError on line 7: 3rd operand for AND operation should start with "
       "'c'\nNow operand is x\n"},
  });
}

// Both 0xff and decimal 0255 encode 255 as 0x89FF. One past the limit is refused and leaves
// 0x8900: the immediate bit stays set but the value is cleared.
TEST(ArLogOpParser, KeepsTheImmediateLimitInclusive) {
  // Shared tail of the over-limit message for the hex and decimal rows; binary over eight digits
  // gets its own "8 bits" message instead.
  const std::string tooWide = " operation should be no more than 0xff\n";
  ExpectLines({
      {{"ADD", "a1", "0xff"}, 0x89FF, "7:\tADD\ta1\t0xff\n"},
      {{"ADD", "a1", "0b11111111"}, 0x89FF, "7:\tADD\ta1\t0b11111111\n"},
      {{"ADD", "a1", "0255"}, 0x89FF, "7:\tADD\ta1\t0255\n"},
      {{"ADD", "a1", "0x100"},
       0x8900,
       "7:\tADD\ta1\t0x100\nError on line 7: immediate value for ADD" + tooWide},
      {{"ADD", "a1", "0256"},
       0x8900,
       "7:\tADD\ta1\t0256\nError on line 7: immediate value for ADD" + tooWide},
      {{"ADD", "a1", "0b100000000"},
       0x8900,
       "7:\tADD\ta1\t0b100000000\nError on line 7: immediate value for ADD operation should "
       "be no more than 8 bits\n"},
      // A value with its top bit set is no small negative number but far above the limit.
      {{"ADD", "a1", "0xffffffff"},
       0x8900,
       "7:\tADD\ta1\t0xffffffff\nError on line 7: immediate value for ADD" + tooWide},
  });
}

// A bare 0b or 0x, or a leading 0 followed by letters, is not treated as prefixed. The text goes
// to the decimal conversion, which complains and substitutes 0. The word is then 0x8900, and no
// range error follows.
TEST(ArLogOpParser, SendsShortAndUnprefixedImmediatesToTheDecimalConversion) {
  const std::string refused =
      ", passed from \"ArLogOpParser\" function, is not a decimal number!\t-- will be replaced "
      "with 0.\n";
  ExpectLines({
      {{"ADD", "a1", "0b"}, 0x8900, "7:\tADD\ta1\t0b\nDecTextToInt Error! The value 0b" + refused},
      {{"ADD", "a1", "0x"}, 0x8900, "7:\tADD\ta1\t0x\nDecTextToInt Error! The value 0x" + refused},
      {{"ADD", "a1", "0ff"},
       0x8900,
       "7:\tADD\ta1\t0ff\nDecTextToInt Error! The value 0ff" + refused},
  });
}

// Carry forms set bit 3, so SUBC a7 b7 c7 is 0x9000 + 0x700 + 0xE0 + 0x08 + 7 = 0x97EF, and ADDC
// a1 b2 without c is 0x8148. An immediate in place of b is refused as incorrect and leaves 0x8108,
// with no immediate bit.
TEST(ArCarryOpParser, TakesRegisterOperandsOnly) {
  ExpectLines({
      {{"SUBC", "a7", "b7", "c7"}, 0x97EF, "7:\tSUBC\ta7\tb7\tc7\n"},
      {{"ADDC", "a1", "b2", "c3"}, 0x814B, "7:\tADDC\ta1\tb2\tc3\n"},
      {{"ADDC", "a1", "b2"}, 0x8148, "7:\tADDC\ta1\tb2\n"},
      {{"ADDC", "a1", "0x05"},
       0x8108,
       "7:\tADDC\ta1\t0x05\nError on line 7: operands for ADDC operation are incorrect\n"},
      {{"ADDC"},
       0x8008,
       "7:\tADDC\nError on line 7: no operands for ADDC operation -- minimum 2 operands are "
       "needed.\n"},
      {{"SUBC", "s1", "b2"},
       0x9008,
       "7:\tSUBC\ts1\tb2\nError on line 7: first operand for SUBC operation should be "
       "a0...a7;\nCurrently, s1 is used instead.\n"},
      {{"SUBC", "a9", "b1"},
       0x9028,
       "7:\tSUBC\ta9\tb1\nError on line 7: operand a for SUBC operation should be a0...a7.\n"},
      {{"SUBC", "a1"},
       0x9108,
       "7:\tSUBC\ta1\nError on line 7: operation SUBC is missing 2nd operand -- needs at least "
       "2 operands.\n"},
      {{"ADDC", "a1", "b2", "c1"},
       0x8148,
       "7:\tADDC\ta1\tb2\tc1\nError on line 7: 3rd operand for ADDC operation shold be "
       "c2...c7.\n"},
  });
}

// Compare and shift words carry their own low bits beside a and b. CMP a3 b4 is 0x9000 + 0x300 +
// 0x80 + 0x01 = 0x9381, and SHL a1 b2 adds 0x10 to give 0xA150. ZERO reads only a, so ZERO a5
// gives 0x8510 with b1, without b, or with junk after it. Parts beyond the second operand are
// ignored.
TEST(CMPandShiftOpParser, EncodesTwoRegistersOrOneForZero) {
  ExpectLines({
      {{"CMP", "a3", "b4"}, 0x9381, "7:\tCMP\ta3\tb4\n"},
      {{"SHL", "a1", "b2"}, 0xA150, "7:\tSHL\ta1\tb2\n"},
      {{"SHR", "a7", "b7"}, 0xB7F0, "7:\tSHR\ta7\tb7\n"},
      {{"ASHL", "a2", "b3"}, 0xA274, "7:\tASHL\ta2\tb3\n"},
      {{"ASHR", "a6", "b0"}, 0xB614, "7:\tASHR\ta6\tb0\n"},
      {{"ROLC", "a1", "b1"}, 0xA138, "7:\tROLC\ta1\tb1\n"},
      {{"RORC", "a0", "b6"}, 0xB0D8, "7:\tRORC\ta0\tb6\n"},
      {{"INV", "a4", "b5"}, 0xE4B0, "7:\tINV\ta4\tb5\n"},
      {{"ZERO", "a5", "b1"}, 0x8510, "7:\tZERO\ta5\tb1\n"},
      {{"ZERO", "a5"}, 0x8510, "7:\tZERO\ta5\n"},
      {{"ZERO", "a5", "junk"}, 0x8510, "7:\tZERO\ta5\tjunk\n"},
      {{"CMP", "a3", "b4", "b5"}, 0x9381, "7:\tCMP\ta3\tb4\tb5\n"},
  });
}

// The operation's bits are set before any operand is checked, so ZERO with no operands still gives
// 0x8010. A bad a does not stop b from being encoded: RORC a9 b1 gives 0xB038, with 0x20 of it
// from b1. CMP refuses a non-a first operand with a generic "wrong operand" message.
TEST(CMPandShiftOpParser, ReportsEachOperandItCannotEncode) {
  ExpectLines({
      {{"ZERO"}, 0x8010, "7:\tZERO\nError on line 7: no operands for ZERO operation.\n"},
      {{"CMP", "b1", "b2"},
       0x9001,
       "7:\tCMP\tb1\tb2\nError on line 7: wrong operand for CMP operation.\n"},
      {{"ZERO", "a9"},
       0x8010,
       "7:\tZERO\ta9\nError on line 7: operand a for ZERO operation should be a0...a7.\n"},
      {{"RORC", "a9", "b1"},
       0xB038,
       "7:\tRORC\ta9\tb1\nError on line 7: operand a for RORC operation should be a0...a7.\n"},
      {{"INV", "a1"}, 0xE110, "7:\tINV\ta1\nError on line 7: operation INV needs two operands.\n"},
      {{"SHR", "a1", "5"},
       0xB110,
       "7:\tSHR\ta1\t5\nError on line 7: operand 2 for SHR operation is incorrect\n"},
      {{"ROLC", "a1", "b9"},
       0xA118,
       "7:\tROLC\ta1\tb9\nError on line 7: operand b for ROLC operation should be b0...b7.\n"},
  });
}

// The rotate amount fills bits 0 to 3, after a, b and 0x10: ROT a1 b2 12 is 0xC000 + 0x100 + 0x40
// + 0x10 + 0xC = 0xC15C. Hex, binary and plain decimal all reach 15 as 0xC15F. A bare 0x encodes
// as 0 with no message, and a fifth part is ignored.
TEST(RotOpParser, EncodesTheRotateAmountInEveryNotation) {
  ExpectLines({
      {{"ROT", "a1", "b2", "0x3"}, 0xC153, "7:\tROT\ta1\tb2\t0x3\n"},
      {{"ROT", "a1", "b2", "12"}, 0xC15C, "7:\tROT\ta1\tb2\t12\n"},
      {{"ROT", "a1", "b2", "0b1111"}, 0xC15F, "7:\tROT\ta1\tb2\t0b1111\n"},
      {{"ROT", "a1", "b2", "15"}, 0xC15F, "7:\tROT\ta1\tb2\t15\n"},
      {{"ROT", "a1", "b2", "0xf"}, 0xC15F, "7:\tROT\ta1\tb2\t0xf\n"},
      {{"ROT", "a1", "b2", "3"}, 0xC153, "7:\tROT\ta1\tb2\t3\n"},
      {{"ROT", "a1", "b2", "0x"}, 0xC150, "7:\tROT\ta1\tb2\t0x\n"},
      {{"ROT", "a1", "b2", "3", "4"}, 0xC153, "7:\tROT\ta1\tb2\t3\t4\n"},
  });
}

// A first operand that is not a register a is reported as if no operands were given, leaving
// 0xC010, while a bad a still lets b and the amount through (0xC053). A second operand not
// starting with b counts as missing. Amounts over 15, negative, or longer than one hex digit draw
// the range message and leave 0xC150, and five binary digits draw the binary range message. Text
// that is no number goes to the decimal conversion, which substitutes 0 without a range message.
TEST(RotOpParser, ReportsEachOperandItCannotEncode) {
  const std::string tooBig = " operation should be 0x0...0xf.\n";
  ExpectLines({
      {{"ROT"}, 0xC010, "7:\tROT\nError on line 7: no operands for ROT operation, 3 needed.\n"},
      {{"ROT", "b1", "a2", "3"},
       0xC010,
       "7:\tROT\tb1\ta2\t3\nError on line 7: no operands for ROT operation, 3 needed.\n"},
      {{"ROT", "a9", "b2", "3"},
       0xC053,
       "7:\tROT\ta9\tb2\t3\nError on line 7: operand a for ROT operation should be a0...a7.\n"},
      {{"ROT", "a1"},
       0xC110,
       "7:\tROT\ta1\nError on line 7: 3 operands are needed for ROT operation, only one is "
       "present.\n"},
      {{"ROT", "a1", "a2", "3"},
       0xC110,
       "7:\tROT\ta1\ta2\t3\nError on line 7: 3 operands are needed for ROT operation, only 2 "
       "are present.\n"},
      {{"ROT", "a1", "b9", "5"},
       0xC115,
       "7:\tROT\ta1\tb9\t5\nError on line 7: operand b for ROT operation should be b0...b7.\n"},
      {{"ROT", "a1", "b2"},
       0xC150,
       "7:\tROT\ta1\tb2\nError on line 7: 3rd operand for ROT operation should be single "
       "digit hexadecimal or 4-bit binary value\n"},
      {{"ROT", "a1", "b2", "16"},
       0xC150,
       "7:\tROT\ta1\tb2\t16\nError on line 7: 3rd operand for ROT" + tooBig},
      {{"ROT", "a1", "b2", "-1"},
       0xC150,
       "7:\tROT\ta1\tb2\t-1\nError on line 7: 3rd operand for ROT" + tooBig},
      {{"ROT", "a1", "b2", "0x10"},
       0xC150,
       "7:\tROT\ta1\tb2\t0x10\nError on line 7: 3rd operand for ROT" + tooBig},
      {{"ROT", "a1", "b2", "0b10000"},
       0xC150,
       "7:\tROT\ta1\tb2\t0b10000\nError on line 7: 3rd operand for ROT operation should be "
       "0b0000...0b1111.\n"},
      {{"ROT", "a1", "b2", "x"},
       0xC150,
       "7:\tROT\ta1\tb2\tx\nDecTextToInt Error! The value x, passed from \"RotOpParser\" "
       "function, is not a decimal number!\t-- will be replaced with 0.\n"},
  });
}
