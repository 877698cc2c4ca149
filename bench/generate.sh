#!/usr/bin/env bash
# Writes a benchmark source to standard output.
#   generate.sh asm16 N   a valid asm16 source of N body lines: every instruction group, a label
#                         every 4 lines that jumps and loads use, constants, and a variable
#                         declaration every 50 lines
#   generate.sh 65816 N   a 65816 source of the same shape for 64tass
set -euo pipefail

kind=${1:?usage: generate.sh asm16|65816 N}
lines=${2:?usage: generate.sh asm16|65816 N}

case "$kind" in
asm16)
  awk -v n="$lines" 'BEGIN {
    print "; benchmark source: every instruction group, labels, constants, declarations"
    print "K1: .EQU 0x12"
    print "K2: .EQU 5"
    print "K3: .EQU 0b1010"
    print "COUNT: .EQU 4"
    print ".ORG 0x10"
    # Operands that name a label carry "@"; each use names a label of a nearby block,
    # backwards or forwards.
    ops[0] = "ADD a1 b2"
    ops[1] = "ADD a1 K1"
    ops[2] = "SUB a2 0x12"
    ops[3] = "ADDC a2 b3 c4"
    ops[4] = "SUBC a3 b4"
    ops[5] = "AND a4 K3"
    ops[6] = "OR a5 b6 c2"
    ops[7] = "XNOR a6 0x0f"
    ops[8] = "CMP a3 b4"
    ops[9] = "SHL a1 b2"
    ops[10] = "ASHR a2 b3"
    ops[11] = "ROT a1 b2 K2"
    ops[12] = "INV a5 b5"
    ops[13] = "ZERO a6"
    ops[14] = "LD a3 [@]"
    ops[15] = "ST a2 [@]"
    ops[16] = "LDi a1 @"
    ops[17] = "STi a2 @"
    ops[18] = "LDg a2 [@]"
    ops[19] = "STg a4 [@]"
    ops[20] = "LD a1 [b2]"
    ops[21] = "ST a1 {b3}"
    ops[22] = "LD s1 [[b4]]"
    ops[23] = "JMP [@]"
    ops[24] = "JNZ [@]"
    ops[25] = "JZg [@]"
    ops[26] = "JSR [b1]"
    ops[27] = "JCg [@]"
    ops[28] = "MOV a1 b2"
    ops[29] = "MOV SP b1"
    ops[30] = "PUSH b3"
    ops[31] = "POP a7"
    ops[32] = "PUSHPC"
    ops[33] = "PUSH SR"
    ops[34] = "RET"
    ops[35] = "HLT"
    opCount = 36
    decls[0] = ".WORD 0x1234"
    decls[1] = ".BYTE \"ab\""
    decls[2] = ".DWORD 0x12345678"
    decls[3] = ".WORD * COUNT { 1 2 3 4 }"
    decls[4] = ".QWORD 0x0123456789abcdef"
    decls[5] = ".BYTE * 3 { 1 2 3 }"
    decls[6] = ".OWORD 7"
    decls[7] = ".HWORD 0x1"
    declCount = 8
    blocks = int((n + 3) / 4)
    op = 0
    for (i = 0; i < n; i++) {
      block = int(i / 4)
      label = (i % 4 == 0) ? "L" block ": " : "\t"
      if (i % 50 == 49) {
        text = decls[int(i / 50) % declCount]
      } else {
        text = ops[op]
        op = (op + 1) % opCount
        if (index(text, "@") > 0) {
          target = block + (i % 7) - 3
          if (target < 0) target = 0
          if (target >= blocks) target = blocks - 1
          sub(/@/, "L" target, text)
        }
      }
      print label text
    }
    print ".END"
  }'
  ;;
65816)
  awk -v n="$lines" 'BEGIN {
    print ".cpu \"65816\""
    ops[0] = "adc #$12"
    ops[1] = "lda #$12"
    ops[2] = "sbc $40"
    ops[3] = "sta $40"
    ops[4] = "tax"
    ops[5] = "and #$0f"
    ops[6] = "cmp $41"
    ops[7] = "ror a"
    ops[8] = "pha"
    ops[9] = "pla"
    ops[10] = "asl a"
    opCount = 11
    op = 0
    for (i = 0; i < n; i++) {
      block = int(i / 4)
      label = (i % 4 == 0) ? "l" block : ""
      # A label of an earlier block, so every reference is known when it is met.
      target = block - 1
      if (target < 0) target = 0
      if (i % 50 == 49) {
        text = ".word 1, 2, 3, 4"
      } else if (i % 17 == 16) {
        text = "lda l" target
      } else if (i % 13 == 12) {
        text = "jml l" target
      } else {
        text = ops[op]
        op = (op + 1) % opCount
      }
      print label "\t" text
    }
  }'
  ;;
*)
  echo "generate.sh: unknown kind $kind (asm16 or 65816)" >&2
  exit 2
  ;;
esac
