/* The memory of a .COM program: one 64 KB segment, shared by code, data and
   stack, whose first 256 bytes are DOS's program segment prefix. DOS loads
   the file's bytes at 0x100 and jumps there, so the start-up comes first. */
OUTPUT_FORMAT(elf32-i386)
ENTRY(avvio)
/* Taken from the runtime library, which nothing else calls. */
EXTERN(avvio)

/* What must stay free above the program for its stack: its deepest calls,
   the solution count's search and the save with its paths and its line,
   with room to spare. */
stack_minimo = 16384;

/* The command line in the program segment prefix: its length, then the
   text after the program's name, ended by CR. */
riga_di_comando = 0x80;

SECTIONS
{
  . = 0x100;
  .text : {
    KEEP(*(.text.avvio))
    *(.text .text.*)
  }
  .rodata : { *(.rodata .rodata.*) }
  /* Constructors of objects at namespace scope, run by the start-up. */
  .init_array : {
    __init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
    KEEP(*(.init_array))
    __init_array_end = .;
  }
  .data : { *(.data .data.*) }
  /* Not in the file: the start-up zeroes it. */
  .bss (NOLOAD) : {
    __bss_start = .;
    *(.bss .bss.* COMMON)
    __bss_end = .;
  }
  /DISCARD/ : {
    *(.eh_frame .eh_frame_hdr .comment .note .note.*)
  }
}

ASSERT(__bss_end <= 0x10000 - stack_minimo,
       "code, data and .bss leave less than 16 KB of the 64 KB segment for the stack")
