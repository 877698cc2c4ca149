; the wrong file
.ORG 0x0
RET
.END
