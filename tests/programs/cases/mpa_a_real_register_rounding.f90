! REAL(4) and REAL(8) locals, which the optimizer keeps in registers in
! SSE2 code, round to their kind at every assignment, as stored variables
! do. Each result below is exact but for that rounding: a value with more
! bits than its kind changes it.
subroutine quotients(b, c, r, n)
  integer, intent(in) :: n
  real, intent(in) :: b(n), c(n)
  real, intent(out) :: r(n)
  real :: x
  integer :: i
  do i = 1, n - 1
    x = b(i) / b(i+1)
    r(i) = x - c(i)
  end do
end subroutine

! Two-sum error terms carried across the iterations and out of the loop.
subroutine sum_errors(a, n, s, e, stuck)
  integer, intent(in) :: n
  real, intent(in) :: a(n)
  real, intent(out) :: s, e, stuck
  real :: t, bb, w
  integer :: i
  s = 0
  e = 0
  w = 1
  do i = 1, n
    t = s + a(i)
    bb = t - s
    e = e + (a(i) - bb)
    s = t
    w = w + 1.0e-8
  end do
  stuck = w - 1
end subroutine

! Compensated summation: the correction is only right when t rounds.
subroutine kahan(a, n, s4, s8)
  integer, intent(in) :: n
  real, intent(in) :: a(n)
  real, intent(out) :: s4
  real(8), intent(out) :: s8
  real :: s, c, y, t
  real(8) :: d, cd, yd, td
  integer :: i
  s = 0
  c = 0
  d = 0
  cd = 0
  do i = 1, n
    y = a(i) - c
    t = s + y
    c = (t - s) - y
    s = t
    yd = a(i) * 1.0d-20 - cd
    td = d + yd
    cd = (td - d) - yd
    d = td
  end do
  s4 = s
  s8 = d
end subroutine

program real_register_rounding
  real :: b(4), c(3), r(3), a(1000), s, e, stuck, s4
  real(8) :: s8
  integer :: i
  b = (/ 1.0, 3.0, 7.0, 11.0 /)
  c = (/ 0.333333343, 0.428571433, 0.636363626 /)
  r = 1
  call quotients(b, c, r, 4)
  write (*, '(3es16.8)') r
  do i = 1, 1000
    a(i) = 1.0 / real(i)
  end do
  call sum_errors(a, 1000, s, e, stuck)
  write (*, '(3es16.8)') s, e, stuck
  call kahan(a, 1000, s4, s8)
  write (*, '(es16.8, es24.15)') s4, s8
end program
