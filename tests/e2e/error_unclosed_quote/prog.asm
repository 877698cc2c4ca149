A: .EQU 5
  
.ORG 0x10
	
ADD a1 A
x: .BYTE "ab
HLT
.END
