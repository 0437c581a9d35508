! Module functions whose result bounds convert REAL dummies and REAL
! constants to INTEGER with INT, NINT, CEILING and FLOOR: a table of
! samples per unit length, the cells of a mesh of spacing h, the halves of
! a count; the USE in the main program takes them.
module real_bounds
  implicit none
  integer, parameter :: dp = kind(1.0d0)
contains
  function samples(length, rate) result(t)
    real(dp), intent(in) :: length
    real, intent(in) :: rate
    real(dp) :: t(0:nint(length * rate))
    integer :: i
    t = (/ (i / rate, i = 0, size(t) - 1) /)
  end function
  function cells(a, b, h) result(c)
    real(dp), intent(in) :: a, b, h
    integer :: c(ceiling((b - a) / h))
    integer :: i
    c = (/ (i, i = 1, size(c)) /)
  end function
  function halves(n) result(w)
    integer, intent(in) :: n
    real(dp) :: w(int(n * 0.5) + floor(-0.5_dp) + 1, nint(n * 1.5))
    w = 1
  end function
  function band(x, n) result(m)
    real, intent(in) :: x
    integer, intent(in) :: n
    integer :: m(floor(x) - int(-x) : ceiling(x * n))
    m = 0
  end function
end module

program module_real_conversion_bounds
  use real_bounds
  implicit none
  real(dp), allocatable :: t(:)
  integer :: i
  write(*,'(i4)') size(samples(2.0_dp, 4.0))
  allocate(t(0:8))
  t = samples(2.0_dp, 4.0)
  write(*,'(9f6.2)') t
  write(*,'(10i3)') cells(0.0_dp, 1.0_dp, 0.3_dp), size(cells(-1.0_dp, 1.5_dp, 0.25_dp))
  do i = 3, 6
    write(*,'(3i4)') i, shape(halves(i))
  end do
  write(*,'(3i4)') lbound(band(2.5, 3)), ubound(band(2.5, 3)), size(band(-1.25, 2))
end program
