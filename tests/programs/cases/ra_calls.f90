! Values live across calls of an external and a contained function, and a
! CHARACTER function result.
program ra_calls
  implicit none
  integer :: i, a, b, c, d
  integer, external :: triple
  character(len=8) :: tag
  a = 1
  b = 2
  c = 3
  d = 0
  do i = 1, 6
    d = d + triple(i) + twice(a) + b * c
    a = a + b
    b = b + c
    c = c + 1
  end do
  tag = label(d)
  print '(4I8)', a, b, c, d
  print '(A)', tag
contains
  integer function twice(x)
    integer, intent(in) :: x
    twice = 2 * x
  end function twice
  character(len=8) function label(n)
    integer, intent(in) :: n
    write (label, '(A2,I6)') 'd=', n
  end function label
end program ra_calls

integer function triple(x)
  implicit none
  integer, intent(in) :: x
  triple = 3 * x
end function triple
