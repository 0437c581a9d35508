! A module procedure with alternate-return dummies, called through USE.
module m
contains
  subroutine choose(k, *, *)
    integer, intent(in) :: k
    if (k == 1) return 1
    if (k == 2) return 2
  end subroutine
end module
program p
  use m
  integer :: i
  do i = 1, 3
    call choose(i, *10, *20)
    print '(a)', 'none'
    cycle
10  print '(a)', 'first'
    cycle
20  print '(a)', 'second'
  end do
end program
