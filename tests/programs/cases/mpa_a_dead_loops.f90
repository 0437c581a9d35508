! Loops whose results nobody reads, and loops that look so but must stay:
! one calls an external routine, one stores into an array the caller
! reads, one feeds a value read after the loop, one a value passed to a
! call after the loop.
module counters
  integer :: calls = 0
end module

subroutine bump(n)
  use counters
  integer :: n
  calls = calls + n
end subroutine

subroutine locals_only(n, r)
  integer :: i, k, n, r
  real :: x
  k = 0
  x = 1.0
  do i = 1, 50
    k = k + i
    x = x * 1.5
  end do
  r = n + 1
end subroutine

subroutine locals_and_call(n, r)
  integer :: i, k, n, r
  k = 0
  do i = 1, 4
    k = k + i
    call bump(i)
  end do
  r = n + 2
end subroutine

subroutine into_array(a, n)
  integer :: i, n
  real :: a(n)
  do i = 1, n
    a(i) = real(i) * 2.0
  end do
end subroutine

subroutine live_after(n, r)
  integer :: i, k, n, r
  k = 0
  do i = 1, 7
    k = k + i * n
  end do
  r = k
end subroutine

subroutine take(k, r)
  integer :: k, r
  r = k
end subroutine

subroutine passed_after(r)
  integer :: i, k, r
  k = 0
  do i = 1, 5
    k = k + i
  end do
  call take(k, r)
end subroutine

program dead_loops
  use counters
  implicit none
  integer :: r
  real :: a(6)
  call locals_only(3, r)
  write (*, '(i6)') r
  call locals_and_call(3, r)
  write (*, '(2i6)') r, calls
  a = 0.0
  call into_array(a, 6)
  write (*, '(6f6.1)') a
  call live_after(2, r)
  write (*, '(i6)') r
  call passed_after(r)
  write (*, '(i6)') r
end program
