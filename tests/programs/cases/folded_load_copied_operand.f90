! A loaded value subtracted once and, two-address, copied for a later
! operation of the same statement: the load cannot fold into the subtraction
program folded_load_copied_operand
  implicit none
  integer(2) :: j1
  integer :: a(3), i1, i4
  j1 = -14
  i1 = 5
  a = (/ 4, -2, -4 /)
  i1 = min(i1, int(j1))
  print '(i6)', i1
  i4 = ieor(isign(a(2), j1 - a(1)), ieor(a(1), 3))
  print '(i6)', i4
  print '(i6)', i4
  print '(i6)', i1 / 3
contains
  subroutine touch(n)
    integer :: n
    if (n == 12345) print *, 'x'
  end subroutine
end program
