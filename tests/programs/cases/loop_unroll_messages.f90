! Counted DO loops and the unrolling messages of -Eu: 8202 for a loop
! unrolled in rounds, 8203 for one unrolled completely, nothing for an
! outer loop, a loop with a call or a loop kept rolled. The BLOCK DATA
! after the program gets no message of the loops before it.
program loop_unroll_messages
  implicit none
  integer :: i, j, n, base
  common /start/ base
  real(8) :: a(100), b(4), c(30, 3), s
  integer :: k(12), m(7)
  n = base
  do i = 1, 100
    a(i) = 0.5d0 * i
  end do
  do i = 1, 4
    b(i) = a(i) + 1.0d0
  end do
  do j = 1, 3
    do i = 1, 30
      c(i, j) = a(i) * j
    end do
  end do
!ocl nounroll
  do j = 1, 12
    k(j) = j * 3
  end do
  do i = 1, n
    m(i) = i * i - k(i)
  end do
  s = 0.0d0
  do i = 1, 100
    call add(s, a(i))
  end do
  print *, s, b, sum(c), sum(k), sum(m)
contains
  subroutine add(t, x)
    real(8), intent(inout) :: t
    real(8), intent(in) :: x
    t = t + x
  end subroutine
end program
block data start_values
  integer :: base
  common /start/ base
  data base /7/
end block data
