! REAL values the optimizer keeps in registers through a loop whose body
! the back end turns into run-time helper calls (AINT, ANINT, MOD of REAL
! values): the values go to memory around each call.
program real_values_across_helper_calls
  implicit none
  real :: c(4), z, w
  real(8) :: d(3)
  integer :: k
  c = (/ 1.5, 2.5, -3.5, 4.0 /)
  d = (/ 0.25d0, 1.75d0, -2.5d0 /)
  k = 7
  call truncations(k, z, c)
  print '(4F10.3, F10.3)', c, z
  call roundings(k, w, c, d)
  print '(4F10.3, F10.3)', c, w
  print '(3F10.3)', d
end program

subroutine truncations(ix, z, c)
  integer :: i, ix
  real :: z, c(4)
  do i = 1, 4
    c(2) = c(2) * 3.0
    z = aint(real(ix) * 0.5)
  end do
end subroutine

subroutine roundings(ix, w, c, d)
  integer :: i, ix
  real :: w, c(4)
  real(8) :: d(3)
  w = 0.0
  do i = 1, 3
    c(3) = c(3) + 0.5
    d(1) = d(1) * 2.0d0
    w = w + anint(real(ix) / 4.0) + aint(c(i)) + real(dint(d(i)))
  end do
end subroutine
