! A block that sets a flag and jumps to the test of that flag, in straight
! code and inside a loop: the test may be copied for the block and decided
! there; the other paths still take the test.
subroutine pick(x, r)
  real :: x
  integer :: k, r
  if (x > 0.0) then
    k = 1
  else
    k = 2
  end if
  if (k == 1) then
    r = 10
  else
    r = 20
  end if
end subroutine

subroutine count_modes(a, n, ones, twos)
  integer :: n, i, k, ones, twos
  real :: a(n)
  ones = 0
  twos = 0
  do i = 1, n
    if (a(i) > 0.0) then
      k = 1
    else
      k = 2
    end if
    if (k == 1) then
      ones = ones + i
    else
      twos = twos + i
    end if
  end do
end subroutine

program trigger_branches
  implicit none
  integer :: r1, r2, ones, twos, i
  real :: a(9)
  call pick(1.0, r1)
  call pick(-1.0, r2)
  write (*, '(2i4)') r1, r2
  do i = 1, 9
    a(i) = real(mod(i, 3)) - 0.5
  end do
  call count_modes(a, 9, ones, twos)
  write (*, '(2i4)') ones, twos
end program
