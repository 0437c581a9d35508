! Under -x 1 (one level of expansion) a procedure whose own calls would be
! expanded into it is not expanded itself (2364 under -Ei); its leaf calls are.
program inline_nesting_limit
  implicit none
  integer :: a
  a = 2
  call outer(a)
  call leaf(a)
  print '(a, i8)', 'a:', a
contains
  subroutine outer(k)
    integer, intent(inout) :: k
    call leaf(k)
    k = k * 3
    call leaf(k)
  end subroutine outer
  subroutine leaf(k)
    integer, intent(inout) :: k
    k = k + 1
  end subroutine leaf
end program inline_nesting_limit
