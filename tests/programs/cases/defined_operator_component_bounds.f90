! Defined operators whose array results take their bounds from components
! of derived-type dummies: the caller sizes the result from the operands.
module polyops
  implicit none
  type poly
    real, pointer :: c(:) => null()
  end type poly
  type fixed
    integer :: k(4)
    integer :: n
  end type fixed
  interface operator(*)
    module procedure pmul
  end interface
  interface operator(.neg.)
    module procedure pneg
  end interface
  interface operator(.first.)
    module procedure first_n
  end interface
contains
  function pmul(a, b) result(c)
    type(poly), intent(in) :: a, b
    real :: c(0:size(a%c) + size(b%c) - 2)
    integer :: i, j
    c = 0
    do i = 0, size(a%c) - 1
      do j = 0, size(b%c) - 1
        c(i + j) = c(i + j) + a%c(i + 1) * b%c(j + 1)
      end do
    end do
  end function pmul
  function pneg(a) result(c)
    type(fixed), intent(in) :: a
    integer :: c(size(a%k))
    c = -a%k
  end function pneg
  function first_n(a, m) result(c)
    type(fixed), intent(in) :: a
    integer, intent(in) :: m
    integer :: c(min(a%n, m))
    c = a%k(:size(c))
  end function first_n
end module polyops

program operator_component_bounds
  use polyops
  implicit none
  type(poly) :: p, q
  type(fixed) :: f
  real :: prod(6)
  allocate(p%c(2), q%c(3))
  p%c = (/ 1.0, 2.0 /)
  q%c = (/ 1.0, -1.0, 3.0 /)
  prod = -1
  prod(1:4) = p * q
  print '(6f6.1)', prod
  print '(i0)', size(p * q)
  f%k = (/ 4, 5, 6, 7 /)
  f%n = 3
  print '(4i4)', .neg. f
  print '(4i4)', f .first. 2
  print '(4i4)', f .first. 9
  print '(4i4)', fixed((/ 1, 2, 3, 4 /), 2) .first. 3
  print '(i0)', size(.neg. fixed((/ 1, 2, 3, 4 /), 2))
  deallocate(p%c, q%c)
end program operator_component_bounds
