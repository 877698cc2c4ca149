.ORG 0x0
start:
add a1 b2
FOO
   ; indented comment
a: b: HLT
SP
PUSHPC a1
HLT x y
JMP [start]
0x
.END
