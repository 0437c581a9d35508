! A module of explicit-shape arrays, array constants and procedures whose
! dummies are of assumed shape.
module store
  integer :: table(2, 3)
  real :: samples(0:4)
  integer, parameter :: primes(5) = (/ 2, 3, 5, 7, 11 /)
  integer, parameter :: zeros(0:3) = 0
  real, parameter :: weights(2, 2) = reshape((/ 1.0, 2.0, 3.0, 4.0 /), (/ 2, 2 /))
  character(len=3), parameter :: names(2) = (/ 'one', 'two' /)
contains
  subroutine fill(a, first)
    integer, intent(out) :: a(:)
    integer, intent(in) :: first
    integer :: i
    do i = 1, size(a)
      a(i) = first + i - 1
    end do
  end subroutine
  real function mean(x)
    real, intent(in) :: x(:)
    mean = sum(x) / size(x)
  end function
  integer function corner(m)
    integer, intent(in) :: m(:, :)
    corner = m(size(m, 1), size(m, 2))
  end function
end module
