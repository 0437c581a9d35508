! A scalar operand evaluated before a reduction or a call whose argument is
! an implied-DO array constructor: the constructor's loops run first and the
! operand keeps its value (real, integer, complex and double precision),
! also in a DO WHILE condition, which builds it again on every test.
module ctor_terms
  implicit none
contains
  real function sq(x)
    real, intent(in) :: x
    sq = x * x
  end function
  integer function twice(k)
    integer, intent(in) :: k
    twice = 2 * k
  end function
  real function total(v)
    real, intent(in) :: v(:)
    total = sum(v)
  end function
end module

program ctor_after_scalar
  use ctor_terms
  implicit none
  real :: h, t, a(6)
  integer :: j, i, m, k
  complex :: c, c2
  double precision :: d, d2
  h = 0.5
  m = 4
  a = (/ (real(j) / 4, j = 1, 6) /)
  t = h + sum((/ (sq(h * j), j = 1, m) /))
  write(*,'(f10.4)') t
  t = h * maxval((/ (a(j) - sq(a(j)), j = 1, 6) /)) - h
  write(*,'(f10.4)') t
  k = m + sum((/ (twice(j), j = 1, m) /))
  write(*,'(i6)') k
  k = m * product((/ (j, j = 1, m) /)) + m
  write(*,'(i6)') k
  c2 = (1.0, -2.0)
  c = c2 + sum((/ (c2 * j, j = 1, m) /))
  write(*,'(2f10.4)') c
  d2 = 1.0d0 / 3
  d = d2 - sum((/ (d2 / j, j = 1, m) /))
  write(*,'(f18.14)') d
  t = h + total((/ (sq(real(j)), j = 1, m) /))
  write(*,'(f10.4)') t
  do i = 1, 3
    a(i) = a(i + 3) + sum((/ ((real(i * j), j = 1, i), k = 1, 2) /))
  end do
  write(*,'(6f8.3)') a
  if (h < sum((/ (h / j, j = 1, m) /)) - h) write(*,'(a)') 'less'
  write(*,'(f10.4)') h + sum((/ (sum((/ (real(i * j), i = 1, j) /)), j = 1, m) /))
  ! The condition of a DO WHILE builds its constructor on every test.
  k = 0
  do while (h * 2 < maxval((/ (a(j) * m, j = 1, 2) /)) .and. k < 100)
    h = h + 1
    m = m - 1
    k = k + 1
  end do
  write(*,'(i4,f8.2,i4)') k, h, m
end program
