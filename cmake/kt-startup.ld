/* Code and constants that a start-up does not run or read, kept together after the rest:
   the kernel maps a program's pages in blocks of 64 KB around each one touched, so a start-up
   costs the blocks its code is spread over. kt_fast_startup links with it. */
SECTIONS
{
  .text.kt_late :
  {
    *libkt_accessibility.a:*(.text .text.*)
    *libkt_platform_wayland.a:*(.text .text.*)
    *libkt_platform_sdl.a:*(.text .text.*)
    *libkt_platform_headless.a:*(.text .text.*)
    *libkt_platform_guest.a:*(.text .text.*)
    *libfreetype.a:type1.o(.text .text.*)
    *libfreetype.a:cff.o(.text .text.*)
    *libfreetype.a:type1cid.o(.text .text.*)
    *libfreetype.a:pfr.o(.text .text.*)
    *libfreetype.a:type42.o(.text .text.*)
    *libfreetype.a:winfnt.o(.text .text.*)
    *libfreetype.a:pcf.o(.text .text.*)
    *libfreetype.a:bdf.o(.text .text.*)
    *libfreetype.a:pshinter.o(.text .text.*)
    *libfreetype.a:psaux.o(.text .text.*)
    *libfreetype.a:raster.o(.text .text.*)
    *libfreetype.a:svg.o(.text .text.*)
    *libfreetype.a:sdf.o(.text .text.*)
    *libfreetype.a:gxvalid.o(.text .text.*)
    *libfreetype.a:otvalid.o(.text .text.*)
    *libfreetype.a:ftgzip.o(.text .text.*)
    *libfreetype.a:ftlzw.o(.text .text.*)
    *libfreetype.a:ftbzip2.o(.text .text.*)
    *libfreetype.a:ftcache.o(.text .text.*)
    *libfreetype.a:ftstroke.o(.text .text.*)
    *libbrotlidec.a:*(.text .text.*)
  }
}
INSERT AFTER .text;
SECTIONS
{
  .rodata.kt_late :
  {
    *libkt_accessibility.a:*(.rodata .rodata.*)
    *libkt_platform_wayland.a:*(.rodata .rodata.*)
    *libkt_platform_sdl.a:*(.rodata .rodata.*)
    *libkt_platform_headless.a:*(.rodata .rodata.*)
    *libfreetype.a:type1.o(.rodata .rodata.*)
    *libfreetype.a:cff.o(.rodata .rodata.*)
    *libfreetype.a:type1cid.o(.rodata .rodata.*)
    *libfreetype.a:pfr.o(.rodata .rodata.*)
    *libfreetype.a:type42.o(.rodata .rodata.*)
    *libfreetype.a:pcf.o(.rodata .rodata.*)
    *libfreetype.a:bdf.o(.rodata .rodata.*)
    *libfreetype.a:pshinter.o(.rodata .rodata.*)
    *libfreetype.a:psaux.o(.rodata .rodata.*)
    *libfreetype.a:psnames.o(.rodata .rodata.*)
    *libfreetype.a:gxvalid.o(.rodata .rodata.*)
    *libfreetype.a:otvalid.o(.rodata .rodata.*)
    *libfreetype.a:sdf.o(.rodata .rodata.*)
    *libbrotlicommon.a:*(.rodata .rodata.*)
    *libbrotlidec.a:*(.rodata .rodata.*)
  }
}
INSERT AFTER .rodata;
