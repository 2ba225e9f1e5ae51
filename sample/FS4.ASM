; FS4.EXE of keldar's sample directory: a DOS program that stands in for the simulator.
; It says that the simulator would start here, and ends with status 0.
; Build: nasm -f bin -o FS4.EXE FS4.ASM

        cpu     8086
        bits    16

; The EXE header: the code follows it in the file and is loaded at offset 0 of its
; segment, with its stack in the paragraphs DOS adds after it.
section header start=0
        db      'MZ'
        dw      file_size % 512         ; bytes in the last 512-byte page
        dw      (file_size + 511) / 512 ; pages in the file
        dw      0                       ; relocations
        dw      header_size / 16        ; header paragraphs
        dw      stack_size / 16         ; paragraphs needed beyond the code
        dw      stack_size / 16         ; paragraphs wanted beyond the code
        dw      0                       ; SS, relative to the code
        dw      code_size + stack_size  ; SP
        dw      0                       ; checksum
        dw      start                   ; IP
        dw      0                       ; CS, relative to the code
        dw      relocations - $$        ; the relocation table (empty) follows
        dw      0                       ; overlay number
relocations:
        align   16, db 0
header_end:

header_size     equ     header_end - $$
stack_size      equ     256
file_size       equ     header_size + code_size

section code follows=header vstart=0
start:
        push    cs
        pop     ds
        mov     dx, message
        mov     ah, 09h                 ; write the text up to "$"
        int     21h
        mov     ax, 4C00h               ; end with status 0
        int     21h

message db      "Flight Simulator 4.0 would start here: this is keldar's sample directory.", 13, 10, "$"
        align   16, db 0
code_end:

code_size       equ     code_end - start
