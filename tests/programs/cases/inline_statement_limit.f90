! A contained procedure of 50 statements is expanded inline under -x+, one
! of 51 is not (the default limit); both print the same.
program inline_statement_limit
  implicit none
  integer :: a, b
  a = 1
  b = 1
  call s50(a)
  call s51(b)
  print '(a, 2i8)', 'sums:', a, b
contains
  subroutine s50(k)
    integer, intent(inout) :: k
    k = k + 1
    k = k + 2
    k = k + 3
    k = k + 4
    k = k + 5
    k = k + 6
    k = k + 7
    k = k + 1
    k = k + 2
    k = k + 3
    k = k + 4
    k = k + 5
    k = k + 6
    k = k + 7
    k = k + 1
    k = k + 2
    k = k + 3
    k = k + 4
    k = k + 5
    k = k + 6
    k = k + 7
    k = k + 1
    k = k + 2
    k = k + 3
    k = k + 4
    k = k + 5
    k = k + 6
    k = k + 7
    k = k + 1
    k = k + 2
    k = k + 3
    k = k + 4
    k = k + 5
    k = k + 6
    k = k + 7
    k = k + 1
    k = k + 2
    k = k + 3
    k = k + 4
    k = k + 5
    k = k + 6
    k = k + 7
    k = k + 1
    k = k + 2
    k = k + 3
    k = k + 4
    k = k + 5
    k = k + 6
    k = k + 7
    k = k + 1
  end subroutine s50
  subroutine s51(k)
    integer, intent(inout) :: k
    k = k + 1
    k = k + 2
    k = k + 3
    k = k + 4
    k = k + 5
    k = k + 6
    k = k + 7
    k = k + 1
    k = k + 2
    k = k + 3
    k = k + 4
    k = k + 5
    k = k + 6
    k = k + 7
    k = k + 1
    k = k + 2
    k = k + 3
    k = k + 4
    k = k + 5
    k = k + 6
    k = k + 7
    k = k + 1
    k = k + 2
    k = k + 3
    k = k + 4
    k = k + 5
    k = k + 6
    k = k + 7
    k = k + 1
    k = k + 2
    k = k + 3
    k = k + 4
    k = k + 5
    k = k + 6
    k = k + 7
    k = k + 1
    k = k + 2
    k = k + 3
    k = k + 4
    k = k + 5
    k = k + 6
    k = k + 7
    k = k + 1
    k = k + 2
    k = k + 3
    k = k + 4
    k = k + 5
    k = k + 6
    k = k + 7
    k = k + 1
    k = k + 2
  end subroutine s51
end program inline_statement_limit
