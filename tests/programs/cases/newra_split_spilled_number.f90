! Two overlapping array statements on an assumed-shape dummy: the inner
! loops are unrolled and the integer class spills, then splits, then spills
! again; every column of the second statement must use its own offset.
program newra_split_spilled_number
  real :: m(6,5)
  integer :: i, j
  do i = 1, 5
    m(:, i) = (/(real(10*i + j), j = 1, 6)/)
  end do
  call shift3(m)
  print '(a, 5(/, 6f6.1))', 'three', m
  do i = 1, 5
    m(:, i) = (/(real(10*i + j), j = 1, 6)/)
  end do
  call shift4(m)
  print '(a, 5(/, 6f6.1))', 'four', m
contains
  subroutine shift3(x)
    real, intent(inout) :: x(:,:)
    x(1:4, 1:3) = x(2:5, 1:3) + 0.5
    x(2:5, 1:3) = x(1:4, 1:3) - x(2:5, 2:4)
  end subroutine shift3
  subroutine shift4(x)
    real, intent(inout) :: x(:,:)
    x(1:4, 1:4) = x(2:5, 1:4) + 0.5
    x(2:5, 1:4) = x(1:4, 1:4) - x(2:5, 2:5)
  end subroutine shift4
end program
