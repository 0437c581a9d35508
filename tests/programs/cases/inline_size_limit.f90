! Under -x 1K a procedure of more than 1000 executable statements is not
! expanded inline (2451 under -Ei); the smaller one is.
program inline_size_limit
  implicit none
  integer :: a, b
  a = 0
  b = 0
  call big(a)
  call small(b)
  print '(a, 2i8)', 'sums:', a, b
contains
  subroutine big(k)
    integer, intent(inout) :: k
    k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7
    k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5
    k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3
    k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1
    k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8
    k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6
    k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4
    k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2
    k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9
    k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7
    k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5
    k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3
    k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1
    k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8
    k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6
    k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4
    k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2
    k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9
    k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7
    k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5
    k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3
    k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1
    k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8
    k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6
    k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4
    k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2
    k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9
    k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7
    k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5
    k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3
    k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1
    k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8
    k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6
    k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4
    k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2
    k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9
    k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7
    k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5
    k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3
    k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1
    k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8
    k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6
    k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4
    k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2
    k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9
    k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7
    k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5
    k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3
    k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1
    k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8
    k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6
    k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4
    k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2
    k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9
    k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7
    k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5
    k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3
    k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1
    k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8
    k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6
    k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4
    k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2; k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2
    k=k+3; k=k+4; k=k+5; k=k+6; k=k+7; k=k+8; k=k+9; k=k+1; k=k+2
  end subroutine big
  subroutine small(k)
    integer, intent(inout) :: k
    k = k + 5
  end subroutine small
end program inline_size_limit
