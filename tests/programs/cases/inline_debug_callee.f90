@OPTIONS DEBUG
! A procedure compiled for debugging is not expanded inline (8103 under
! -Ei); the program prints the same.
program inline_debug_callee
  implicit none
  integer :: k
  k = 3
  call triple(k)
  call triple(k)
  print '(a, i6)', 'k:', k
contains
  subroutine triple(i)
    integer, intent(inout) :: i
    i = 3 * i
  end subroutine triple
end program inline_debug_callee
