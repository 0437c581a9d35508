! A module of explicit-shape arrays and of procedures whose dummies are
! of assumed shape.
module store
  integer :: table(2, 3)
  real :: samples(0:4)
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
