N: .EQU 2
.ORG 0x20
v1: .WORD *
v2: .WORD * N 1 2
v3: .WORD * 2 { 1 x }
v4: .WORD * 3 { 1 2 }
v5: .WORD * 2 { 1 2 3 }
v6: .BYTE v1
v7: .BYTE 0xfff
v8: .WORD * abc
v9: .WORD ""
HLT
.END
