! Coordinate ids of several units: a module variable, host variables set by
! an internal procedure inside a loop, and a unit with many locals.
module counters
  integer :: total = 0
end module counters

subroutine accumulate(n, s, c)
  use counters
  integer, intent(in) :: n
  integer, intent(out) :: s, c
  integer :: i, k
  s = 0
  c = 0
  k = 3
  do i = 1, n
    call step(i)
    s = s + k
  end do
  total = total + s
contains
  subroutine step(j)
    integer, intent(in) :: j
    if (mod(j, 3) == 0) then
      k = k + j
      c = c + 1
    end if
  end subroutine step
end subroutine accumulate

subroutine many(x, r)
  real(8), intent(in) :: x
  real(8), intent(out) :: r
  real(8) :: a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12
  integer :: i
  a1 = x; a2 = a1 + 1; a3 = a2 * 2; a4 = a3 - a1; a5 = a4 / 2; a6 = a5 + a2
  a7 = a6 * a1; a8 = a7 - a3; a9 = a8 + a4; a10 = a9 * 0.5d0; a11 = a10 + a5; a12 = a11 - a6
  r = 0
  do i = 1, 10
    r = r + a1 + a2 + a3 + a4 + a5 + a6 + a7 + a8 + a9 + a10 + a11 + a12
    a1 = a12 * 0.25d0
    a12 = a1 + a2
  end do
end subroutine many

program main
  use counters
  integer :: s, c
  real(8) :: r
  call accumulate(10, s, c)
  print '(3I6)', s, c, total
  call accumulate(7, s, c)
  print '(3I6)', s, c, total
  call many(1.5d0, r)
  print '(F20.6)', r
end program main
