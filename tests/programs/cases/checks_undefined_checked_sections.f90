! Undefined-value checks with subscript checks (-Hsu): a section's
! subscripts are checked first, and only a section within its bounds has
! its elements examined; whole arrays and in-range sections are examined
! as under -Hu alone.
program undefined_checked_sections
  implicit none
  integer :: a(4), b(4), n
  character(len=3) :: s(3)
  character(len=20) :: line
  a(1) = 1
  a(2) = 2
  n = 5
  b(1:2) = a(1:2)
  b(1:2) = a(2:3)
  b(1:2) = a(4:n)
  b = a
  s(1) = 'abc'
  s(2)(1:2) = 'de'
  print *, s(1:2)(1:2)
  write (line, *) s(1:2)(3:3)
  write (line, *) s(1:2)(2:n)
  print *, b(1:2)
end program undefined_checked_sections
