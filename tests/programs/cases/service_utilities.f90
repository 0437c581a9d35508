! Bit, conversion, search and sort service routines.
program service_utilities
  integer :: rindex, lnblnk, i, v(3), zc_ndperr, wide
  character(len=4) :: digits
  external wide
  call ibtod(digits, 12345)
  print *, digits
  print *, rindex('abcabc', 'bc'), lnblnk('ab  ')
  i = 0
  call bis(31, i)
  print *, i
  v(1) = 3
  v(2) = 2
  v(3) = 1
  call qsort(v, 3, 4, wide)
  print *, v(1), v(2), v(3)
  print *, zc_ndperr(1)
end program

! A comparison whose result lies in the upper 16 bits only: the sort takes
! its low 16 bits, 0, and finds all elements equal.
integer function wide(a, b)
  integer :: a, b
  wide = 0
  if (a < b) wide = -65536
  if (a > b) wide = 65536
end function
