A: .EQU 0x10
B:
C: .equ 7
D: .EQU 12x
E: .EQU -3
.ORG 0x0
ADD a1 A
ROT a1 b1 E
LDi a2 E
ADD a3 D
.END
