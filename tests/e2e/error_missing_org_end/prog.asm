K: .EQU 0b101
loop: ADD a1 b2
HLT
