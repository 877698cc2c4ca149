; A subroutine called with JSR. triple multiplies a1 by three and returns with RET. It keeps
; b2 and the status register SR for its caller: PUSH saves them on the stack and POP takes
; them back in the opposite order; b2 comes back through a7, since POP writes a registers.
; The main program calls it twice: with JSR, whose address fits in the instruction word, and
; with JSRg, whose address takes a second word. The stack pointer SP starts at STACK_TOP.
STACK_TOP: .EQU 0x00ff
.ORG 0x0
main:     LDi SP STACK_TOP      ; words: 4310 00ff
          LDi a1 0x0004         ; words: 4100 0004
          JSR [triple]          ; words: 370b
          ST a1 [once]          ; words: 7114
          JSRg [triple]         ; words: 3f00 000b
          STi a1 twice          ; words: 6100 0015
          HLT                   ; words: 0400
triple:   PUSH b2               ; words: 0840
          PUSH SR               ; words: 0850
          MOV a1 b2             ; words: 1140
          ADD a1 b2             ; words: 8140
          ADD a1 b2             ; words: 8140
          POP SR                ; words: 0a14
          POP a7                ; words: 0f04
          MOV a7 b2             ; words: 1740
          RET                   ; words: 080c
once:     .WORD                 ; words: 0000
twice:    .WORD                 ; words: 0000
.END
