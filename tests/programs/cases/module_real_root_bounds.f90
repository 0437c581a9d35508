! Module procedures whose array result bounds and CHARACTER lengths take
! REAL of INTEGER dummies (with and without KIND) and SQRT of REAL values
! under NINT, INT, CEILING and FLOOR: the side of a square of n cells, a
! mesh of spacing x, roots of dummy array elements; the USE in the main
! program takes them and the caller sizes each result from its actuals.
module root_bounds
  implicit none
  integer, parameter :: dp = kind(1.0d0)
contains
  function side(n) result(r)
    integer, intent(in) :: n
    integer :: r(nint(sqrt(real(n))))
    r = 1
  end function
  function mesh(n, x) result(r)
    integer, intent(in) :: n
    real, intent(in) :: x
    integer :: r(0:floor(sqrt(real(n, dp)) * x) + ceiling(real(n, kind=4) / 3))
    r = 2
  end function
  function roots(v) result(r)
    integer, intent(in) :: v(:)
    integer :: r(sum(int(sqrt(real(v)))))
    r = 3
  end function
  function hypot(a, b) result(r)
    real(dp), intent(in) :: a, b
    integer :: r(ceiling(sqrt(a * a + b * b)))
    r = 4
  end function
  function stars(n) result(s)
    integer, intent(in) :: n
    character(len=nint(sqrt(real(n))) + 1) :: s
    s = repeat('*', len(s))
  end function
end module

program module_real_root_bounds
  use root_bounds
  implicit none
  write (*, '(4i4)') size(side(17)), size(side(0)), size(side(2)), size(side(100))
  write (*, '(4i4)') size(mesh(10, 1.5)), size(mesh(0, 2.0)), ubound(mesh(16, 0.5))
  write (*, '(4i4)') size(roots((/ 1, 4, 10, 24 /))), size(roots((/ 0 /)))
  write (*, '(4i4)') size(hypot(3.0_dp, 4.0_dp)), size(hypot(1.0_dp, 1.0_dp))
  write (*, '(a, i4)') stars(9), len(stars(9))
end program
