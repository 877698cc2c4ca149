; demo: every instruction group, constants and labels of each width
N: .EQU 0x1234
M: .EQU 5
.ORG 0x10
start: LDi a1 N
ADD a1 M
ADDC a2 b3 c4
loop: CMP a3 b4
ROT a1 b2 M
LD a3 [data]
STi a2 data
STg a2 [far]
JNZ [loop]
JMPg [start]
MOV SP b1
PUSH SR
POP a7
PUSHPC
data: HLT
far: RET
.END
