#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console_capture.h"
#include "encoder.h"
#include "expected_messages.h"
#include "line_cases.h"

// PUSH takes b0..b7 or s0..s7, and POP takes a0..a7 or s0..s7. The aliases SP and SR encode
// exactly like s3 and s2, and their echo names s3 and s2. A second operand leaves the word
// unchanged (0x0820 with or without b2), though the echo still lists it.
TEST(StackOpParser, EncodesOneRegisterOfItsBanks) {
  ExpectLines({
      {{"PUSH", "b1"}, 0x0820, "7:\tPUSH\tb1\n"},
      {{"PUSH", "s3"}, 0x0870, "7:\tPUSH\ts3\n"},
      {{"POP", "a7"}, 0x0f04, "7:\tPOP\ta7\n"},
      {{"POP", "s2"}, 0x0a14, "7:\tPOP\ts2\n"},
      {{"PUSH", "SP"}, 0x0870, "7:\tPUSH\ts3\n"},
      {{"POP", "SR"}, 0x0a14, "7:\tPOP\ts2\n"},
      {{"PUSH", "b1", "b2"}, 0x0820, "7:\tPUSH\tb1\tb2\n"},
  });
}

// A PUSH with no operand leaves the bare 0x0800, and POP leaves 0x0804. A wrong bank letter, or a
// name longer than two characters, is refused with its text and length. A right bank with an
// out-of-range number or a bad digit gives the range message; bG first prints the bad-digit
// message from the digit conversion. The s9 cases keep an extra 0x10 over the bare word, while a8
// and bG do not.
TEST(StackOpParser, ReportsEachOperandItCannotEncode) {
  ExpectLines({
      {{"PUSH"},
       0x0800,
       "7:\tPUSH\nError on line 7:no operands for PUSH operation, one (name of register) is "
       "needed.\n"},
      {{"POP", "b1"},
       0x0804,
       "7:\tPOP\tb1\nError on line 7: wrong operand for POP operation.\nOperand is: b1, its "
       "length is 2\n"},
      {{"PUSH", "a1"},
       0x0800,
       "7:\tPUSH\ta1\nError on line 7: wrong operand for PUSH operation.\nOperand is: a1, its "
       "length is 2\n"},
      {{"POP", "s12"},
       0x0804,
       "7:\tPOP\ts12\nError on line 7: wrong operand for POP operation.\nOperand is: s12, its "
       "length is 3\n"},
      {{"PUSH", "s9"},
       0x0810,
       "7:\tPUSH\ts9\nError on line 7: operand a for PUSH operation should be b0...b7 or "
       "s0...s7.\n"},
      {{"PUSH", "bG"},
       0x0800,
       "7:\tPUSH\tbG\n" + kBadDigitMessage +
           "Error on line 7: operand a for PUSH operation should be b0...b7 or s0...s7.\n"},
      {{"POP", "a8"},
       0x0804,
       "7:\tPOP\ta8\nError on line 7: operand a for POP operation should be a0...a7 or "
       "s0...s7.\n"},
      {{"POP", "s9"},
       0x0814,
       "7:\tPOP\ts9\nError on line 7: operand a for POP operation should be a0...a7 or "
       "s0...s7.\n"},
  });
}

// MOV takes its source from the a or s bank and its destination from the b or s bank. In either
// slot, IR, SR and SP stand for s1, s2 and s3, as the echo shows. A third operand leaves the word
// unchanged.
TEST(MovOpParser, EncodesSourceAndDestinationOfEitherBank) {
  ExpectLines({
      {{"MOV", "a3", "b4"}, 0x1380, "7:\tMOV\ta3\tb4\n"},
      {{"MOV", "a1", "s2"}, 0x1940, "7:\tMOV\ta1\ts2\n"},
      {{"MOV", "s1", "b2"}, 0x1150, "7:\tMOV\ts1\tb2\n"},
      {{"MOV", "s7", "s6"}, 0x1fd0, "7:\tMOV\ts7\ts6\n"},
      {{"MOV", "IR", "SR"}, 0x1950, "7:\tMOV\ts1\ts2\n"},
      {{"MOV", "SP", "IR"}, 0x1B30, "7:\tMOV\ts3\ts1\n"},
      {{"MOV", "a1", "b2", "b3"}, 0x1140, "7:\tMOV\ta1\tb2\tb3\n"},
  });
}

// Each refused operand gives one message, and the word keeps the bits of the operands already
// encoded. For example, a1 alone yields 0x1100 whether the destination is missing, out of range
// (b8) or from no bank (c2).
TEST(MovOpParser, ReportsEachOperandItCannotEncode) {
  const std::string wrongDestination =
      ": wrong second operand (destination register name) for MOV operation.\n";
  ExpectLines({
      {{"MOV"},
       0x1000,
       "7:\tMOV\nError on line 7: no operands for MOV operation, it needs two operands (source "
       "and destination register names).\n"},
      {{"MOV", "b1", "b2"},
       0x1000,
       "7:\tMOV\tb1\tb2\nError on line 7: wrong first operand (source register name) for MOV "
       "operation.\nOperand is: b1, its length is 2\n"},
      {{"MOV", "a9", "b2"},
       0x1040,
       "7:\tMOV\ta9\tb2\nError on line 7: first operand a for MOV operation should be a0...a7 "
       "or s0...s7.\n"},
      {{"MOV", "s9", "b1"},
       0x1030,
       "7:\tMOV\ts9\tb1\nError on line 7: first operand a for MOV operation should be a0...a7 "
       "or s0...s7.\n"},
      {{"MOV", "a1"},
       0x1100,
       "7:\tMOV\ta1\nError on line 7: no second operand (destination register name) a for MOV "
       "operation.\n"},
      {{"MOV", "a1", "s9"},
       0x1900,
       "7:\tMOV\ta1\ts9\nError on line 7: second operand a for MOV operation should be "
       "b0...b7 or s0...s7.\n"},
      {{"MOV", "a1", "b8"},
       0x1100,
       "7:\tMOV\ta1\tb8\nError on line 7: second operand a for MOV operation should be "
       "b0...b7 or s0...s7.\n"},
      // No "Operand is: " line after a wrong destination.
      {{"MOV", "a1", "c2"}, 0x1100, "7:\tMOV\ta1\tc2\nError on line 7" + wrongDestination},
      {{"MOV", "s1", "a1"}, 0x1110, "7:\tMOV\ts1\ta1\nError on line 7" + wrongDestination},
  });
}
