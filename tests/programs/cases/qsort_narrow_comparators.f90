! QSORT with INTEGER*2 comparison functions, of INTEGER*2 and INTEGER*1
! keys: the sort reads the result's low 16 bits only.
program qsort_narrow_comparators
  implicit none
  integer*2 :: h(7)
  integer*1 :: b(6)
  integer*2, external :: hcmp, bcmp
  h = (/ 5_2, -3_2, 9_2, 0_2, 12_2, 7_2, -8_2 /)
  b = (/ 4_1, -100_1, 77_1, 0_1, -1_1, 3_1 /)
  call qsort(h, 7, 2, hcmp)
  print '(7I5)', h
  call qsort(b, 6, 1, bcmp)
  print '(6I5)', b
end program

integer*2 function hcmp(x, y)
  integer*2 :: x, y
  if (x < y) then
    hcmp = -1
  else if (x > y) then
    hcmp = 1
  else
    hcmp = 0
  end if
end function

integer*2 function bcmp(x, y)
  integer*1 :: x, y
  bcmp = int(x, 2) - int(y, 2)
end function
