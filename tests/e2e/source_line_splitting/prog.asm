# header comment

.ORG	0x10
  ; indented comment
msg: .BYTE "a;b c" ; trailing
	ADD a1   b2 # note
LD a0;x
RET
.END
