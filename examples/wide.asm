; 32-bit addition. The two numbers are .DWORD values, high word first. ADD adds the low words,
; then ADDC adds the high words together with the carry out of the low ones; a carry out of
; the high words is recorded in a byte. Both words of the sum also go to OP, and then the high
; word once more with its bytes swapped by a rotation of HALF bits.
; The wider directives close the program as data: a 64-bit, a 128-bit and a 256-bit value.
HALF: .EQU 8
.ORG 0x0
start:    LDi a2 left           ; words: 4200 0020
          LDi a3 right          ; words: 4300 0022
          MOV a2 b2             ; words: 1240
          MOV a3 b3             ; words: 1360
          LD a4 [b2]            ; words: 4c40
          LD a5 [b3]            ; words: 4d60
          ADD a2 0x01           ; words: 8a01
          ADD a3 0x01           ; words: 8b01
          MOV a2 b2             ; words: 1240
          MOV a3 b3             ; words: 1360
          LD a6 [b2]            ; words: 4e40
          LD a7 [b3]            ; words: 4f60
          MOV a7 b7             ; words: 17e0
          ADD a6 b7             ; words: 86e0
          MOV a5 b5             ; words: 15a0
          ADDC a4 b5            ; words: 84a8
          STg a4 [sum_high]     ; words: 7c00 0024
          STg a6 [sum_low]      ; words: 7e00 0025
          JNC [no_carry]        ; words: 331a
          LDi a1 0x0001         ; words: 4100 0001
          ST a1 [carry]         ; words: 7126
no_carry: MOV a4 OP             ; words: 1c80
          MOV a6 OP             ; words: 1e80
          MOV a4 b4             ; words: 1480
          ROT a4 b4 HALF        ; words: c498
          MOV a4 OP             ; words: 1c80
          HLT                   ; words: 0400
left:     .DWORD 0x89abcdef     ; words: 89ab cdef
right:    .DWORD 2018915346     ; words: 7856 3412
sum_high: .WORD                 ; words: 0000
sum_low:  .WORD                 ; words: 0000
carry:    .BYTE                 ; words: 0000
key64:    .QWORD 0x0123456789abcdef   ; words: 0123 4567 89ab cdef
key128:   .OWORD 0x112233445566778899aabbccddeeff00   ; words: 1122 3344 5566 7788 99aa bbcc ddee ff00
block:    .HWORD 65536          ; words: 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0001 0000
.END
