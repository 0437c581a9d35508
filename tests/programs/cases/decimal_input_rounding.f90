! Decimal text to REAL(4), REAL(8) and REAL(16), rounded to the nearest
! value (ties to even) whatever the digit count: constants in the source,
! formatted, list-directed and namelist READ. Z editing shows the bits.
program decimal_input_rounding
  implicit none
  real(4) :: a4(5), r4
  real(8) :: a8(6), r8
  real(16) :: a16(3), r16
  complex(8) :: c8
  character(len=200) :: t
  character(len=60) :: texts(6)
  character(len=10) :: fmts(4)
  integer :: i, j, ios
  namelist /nl/ r4, r8, r16
  ! Source constants: below, at and above the midpoint of two neighbours.
  ! The subnormals a4(5) and a8(6) lie just below and just above a
  ! midpoint: they round to 1 unit (as the C library's strtof and strtod
  ! give; gfortran rounds them twice).
  a4(1) = 1.0000000596046447754
  a4(2) = 1.000000059604644775390625
  a4(3) = 1.000000059604644775390625000000000001
  a4(4) = 1.000000178813934326171875
  a4(5) = 0.0000000000000000000000000000000000000000000021019476964872256063855943749348741969203929128
  a8(1) = 123456789.01229999959d0
  a8(2) = 1.00000000000000011102230246251565404236316680908203125d0
  a8(3) = 1.000000000000000111022302462515654042363166809082031250001d0
  a8(4) = 1.00000000000000033306690738754696212708950042724609375d0
  a8(5) = 4.9406564584124654d-324
  a8(6) = 2.4703282292062328d-324
  a16(1) = 1.00000000000000000000000000000000009629649721936179265279889712924636592690508241076940976199693977832794189453125_16
  a16(2) = 1.000000000000000000000000000000000096296497219361792652798897129246365926905082410769409761996939778327941894531251_16
  a16(3) = 1.0000000000000000000000000000000000962964972193617926527988971292463659269_16
  write(*, '(5(1x,z8.8))') a4
  write(*, '(3(1x,z16.16))') a8
  write(*, '(3(1x,z32.32))') a16
  ! The same texts read by F, E, D and G editing and list-directed.
  texts(1) = '123456789.01229999959'
  texts(2) = '1.0000000596046447754'
  texts(3) = '1.000000059604644775390625'
  texts(4) = '1.000000000000000111022302462515654042363166809082031250001'
  texts(5) = '  -0.70064923216240853546186479164495806564013097093825e-45'
  texts(6) = '0.00000000000000000000000000000000000000000000070064923216'
  fmts = (/ '(F60.0)   ', '(E60.20)  ', '(D60.30)  ', '(G60.0)   ' /)
  do i = 1, size(texts)
    do j = 1, size(fmts)
      read(texts(i), fmts(j)) r4
      read(texts(i), fmts(j)) r8
      read(texts(i), fmts(j)) r16
      write(*, '(i1,1x,a8,z8.8,1x,z16.16,1x,z32.32)') i, fmts(j), r4, r8, r16
    end do
    read(texts(i), *) r4
    read(texts(i), *) r8
    read(texts(i), *) r16
    write(*, '(i1,1x,a8,z8.8,1x,z16.16,1x,z32.32)') i, 'list', r4, r8, r16
  end do
  ! An exponent that moves the point past the digits.
  t = '0.000000000000000000000000000123456789012345678901234567890123456789e+32'
  read(t, *) r8
  write(*, '(z16.16)') r8
  t = '12345678901234567890123456789012345678901234567890e-49'
  read(t, '(e60.0)') r16
  write(*, '(z32.32)') r16
  ! Complex parts.
  t = '(1.000000000000000111022302462515654042363166809082031251,-123456789.01229999959)'
  read(t, *) c8
  write(*, '(2(1x,z16.16))') c8
  ! Namelist.
  open(10, status='scratch')
  write(10, '(a)') '&nl r4 = 1.000000059604644775390625000000000001,'
  write(10, '(a)') ' r8 = 123456789.01229999959,'
  write(10, '(a)') ' r16 = 1.000000000000000000000000000000000096296497219361792652798897129246365926905082410769409761997 /'
  rewind(10)
  read(10, nml=nl)
  close(10)
  write(*, '(z8.8,1x,z16.16,1x,z32.32)') r4, r8, r16
  ! The largest REAL(4) and the midpoint above it, which rounds to
  ! infinity: the overflow error.
  t = '3.40282356779733661637539395458142568447e38'
  read(t, *, iostat=ios) r4
  write(*, '(l1,1x,z8.8)') ios == 0, r4
  t = '3.40282356779733661637539395458142568448e38'
  read(t, *, iostat=ios) r4
  write(*, '(l1)') ios == 0
end program
