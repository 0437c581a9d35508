! Argument and subscript checks (-Has): an assumed-size dummy of an
! assumed length, or of an adjustable first extent, is checked against
! the usable size of its actual (322) as a constant-shape one is; an
! element inside the actual is not reported, nor one of length zero, and
! the run goes on. The storage after each actual is the next member of
! its COMMON block.
program assumed_size_usable_sizes
  implicit none
  character(len=3) :: c(3), c2(2, 3), cpad(2), c2pad(2)
  real :: a(2, 3), apad(2)
  character(len=0) :: e(2)
  common /c/ c, cpad, c2, c2pad
  common /r/ a, apad
  c = (/ 'abc', 'def', 'ghi' /)
  cpad = 'pad'
  c2 = 'xyz'
  c2pad = 'end'
  a = 1.5
  apad = 9.0
  call chars(c, 3)
  call chars(c, 4)
  call chars(c(2), 3)
  call chars2(c2, 3)
  call chars2(c2, 4)
  call reals(a, 2, 3)
  call reals(a, 2, 4)
  call chars(e, 2)
  print *, 'end'
end program assumed_size_usable_sizes

subroutine chars(x, n)
  character(len=*) :: x(*)
  integer :: n
  print *, n, x(n)
end subroutine chars

subroutine chars2(x, n)
  character(len=*) :: x(2, *)
  integer :: n
  print *, n, x(1, n)
end subroutine chars2

subroutine reals(x, n, m)
  integer :: n, m
  real :: x(n, *)
  print *, m, x(1, m)
end subroutine reals
