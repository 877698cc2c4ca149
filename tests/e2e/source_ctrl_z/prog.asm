; a 0x1a byte, , ends no line and no file
.ORG	0x0
msg: .BYTE "z!"
HLT
.END
