.ORG 0x0
LD
LD b1 [b2]
LD a9 [b1]
LD a1
LD a1 0x12345
LD s1 [0x12]
LD a1 [0x1234]
LD a1 [b9]
LD a1 [[b9]]
ST s2 {{b3}}
STg s1 [0x000012]
JMP
JMP 0x12
JZ [b8]
JNN [[b1]]
JCg {{b5}}
.END
