; Multiplication by repeated addition: product = MULTIPLICAND * MULTIPLIER.
; a1 holds the multiplicand and hands it to the adder through b1, a2 counts the multiplier
; down to zero and a3 sums the product, which is stored in the word at product.
; A multiplier of zero skips the loop: CMP tests it against a4, which ZERO has cleared.
MULTIPLICAND: .EQU 0x0007
MULTIPLIER: .EQU 5
ONE: .EQU 0b1
.ORG 0x0
start:    LDi a1 MULTIPLICAND   ; words: 4100 0007
          MOV a1 b1             ; words: 1120
          LDi a2 MULTIPLIER     ; words: 4200 0005
          ZERO a3               ; words: 8310
          ZERO a4               ; words: 8410
          MOV a4 b4             ; words: 1480
          CMP a2 b4             ; words: 9281
          JZ [done]             ; words: 310d
loop:     ADD a3 b1             ; words: 8320
          SUB a2 ONE            ; words: 9a01
          JNZ [loop]            ; words: 360a
done:     ST a3 [product]       ; words: 730f
          HLT                   ; words: 0400
product:  .WORD                 ; words: 0000
.END
