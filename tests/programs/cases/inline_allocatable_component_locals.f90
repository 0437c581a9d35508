! Locals of derived types with ALLOCATABLE components in expanded callees:
! an internal subroutine with a default-initialised component and early
! RETURNs, called in a loop (each copy starts from the initial values and
! frees the components on every way out, so the next one can allocate
! them again), and an external subroutine under -x- whose local has two
! ALLOCATABLE components, one freed before the end.
module bags
  implicit none
  type bag
    integer :: n = 0
    real, allocatable :: v(:)
  end type bag
  type pair
    real, allocatable :: v(:)
    real, allocatable :: w(:)
  end type pair
end module bags

subroutine product_of(k, r)
  use bags
  implicit none
  integer, intent(in) :: k
  real, intent(out) :: r
  type(pair) :: p
  allocate (p%v(2), p%w(1))
  p%v(1) = real(k)
  p%v(2) = real(k + 1)
  p%w(1) = 0.5
  r = p%v(1) * p%v(2) + p%w(1)
  if (k > 2) deallocate (p%w)
end subroutine product_of

program inline_alloc_components
  use bags
  implicit none
  real :: s, r
  integer :: i
  s = 0.0
  do i = 0, 4
    call fill(i, r)
    print '(a, i2, f8.2)', 'fill', i, r
    s = s + r
    call product_of(i, r)
    print '(a, i2, f8.2)', 'product', i, r
    s = s + r
  end do
  print '(a, f8.2)', 'sum', s
contains
  subroutine fill(n, r)
    integer, intent(in) :: n
    real, intent(out) :: r
    type(bag) :: b
    integer :: j
    r = real(b%n)
    if (n == 2) return
    allocate (b%v(n + 1))
    do j = 1, n + 1
      b%v(j) = 2.0 * j
    end do
    b%n = n
    r = b%v(n + 1) + b%n
    if (n == 3) return
    r = r + 100.0
  end subroutine fill
end program inline_alloc_components
