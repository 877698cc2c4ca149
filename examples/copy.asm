; Copies a string of bytes and a table of words into the buffers behind them. Each loop keeps
; its source and destination addresses in a registers, which LDi loads with the addresses of
; the labels, moves them to b registers for the register-indirect load and store (a different
; bracket form each time), steps both by one word and counts the words down to zero.
; Then the first word of the table is copied again with the short and the long direct forms.
TEXT_BYTES: .EQU 6
TEXT_WORDS: .EQU 3
TABLE_SIZE: .EQU 4
.ORG 0x0
start:      LDi a2 text           ; words: 4200 0023
            LDi a3 text_copy      ; words: 4300 0026
            LDi a4 TEXT_WORDS     ; words: 4400 0003
next_pair:  MOV a2 b2             ; words: 1240
            MOV a3 b3             ; words: 1360
            LD a1 [b2]            ; words: 4940
            ST a1 {b3}            ; words: 6961
            ADD a2 0x01           ; words: 8a01
            ADD a3 0x01           ; words: 8b01
            SUB a4 0x01           ; words: 9c01
            JNZ [next_pair]       ; words: 3606
            LDi a2 table          ; words: 4200 0029
            LDi a3 table_copy     ; words: 4300 002d
            LDi a4 TABLE_SIZE     ; words: 4400 0004
next_word:  MOV a2 b4             ; words: 1280
            MOV a3 b5             ; words: 13a0
            LD a1 [[b4]]          ; words: 4982
            ST a1 {{b5}}          ; words: 69a3
            ADD a2 0x01           ; words: 8a01
            ADD a3 0x01           ; words: 8b01
            SUB a4 0x01           ; words: 9c01
            JNZ [next_word]       ; words: 3614
            LD a5 [table]         ; words: 5529
            ST a5 [first]         ; words: 7531
            LDg a6 [table_copy]   ; words: 5e00 002d
            STg a6 [last]         ; words: 7e00 0032
            HLT                   ; words: 0400
text:       .BYTE "Hello!"        ; words: 4865 6c6c 6f21
text_copy:  .BYTE * TEXT_BYTES    ; words: 0000 0000 0000
table:      .WORD * TABLE_SIZE { 10 20 0x1e 0b101000 }   ; words: 000a 0014 001e 0028
table_copy: .WORD * TABLE_SIZE    ; words: 0000 0000 0000 0000
first:      .WORD                 ; words: 0000
last:       .WORD                 ; words: 0000
.END
