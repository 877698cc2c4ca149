SIZE: .EQU 3
.ORG 0x40
LD a1 [msg]
msg: .BYTE "A b"
cnt: .BYTE 7
tbl: .WORD * SIZE { 1 0x22 0b11 }
w: .WORD 0xbeef
txt: .WORD "ok"
HLT
.END
