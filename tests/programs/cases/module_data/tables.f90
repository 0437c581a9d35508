! The module of the case: named constants, arrays and CHARACTER variables.
module tables
  integer, parameter :: n = 4
  real, parameter :: half = 0.5
  double precision, parameter :: third = 1.0d0 / 3.0d0
  complex, parameter :: unit = (0.0, 1.0)
  logical, parameter :: on = .true.
  character(len=*), parameter :: greeting = 'hello, world'
  integer :: counts(n) = 0
  real :: grid(0:2, -1:1)
  character(len=8) :: label = 'none'
  character(len=3) :: codes(2)
  integer :: calls = 0
contains
  subroutine fill(k)
    integer, intent(in) :: k
    integer :: i, j
    do i = 1, n
      counts(i) = counts(i) + i * k
    end do
    do j = -1, 1
      do i = 0, 2
        grid(i, j) = real(10 * i + j) * half
      end do
    end do
    calls = calls + 1
  end subroutine
  subroutine bump(a, k)
    integer, intent(inout) :: a(n)
    integer, intent(in) :: k
    a(k) = a(k) + 100
  end subroutine
end module
