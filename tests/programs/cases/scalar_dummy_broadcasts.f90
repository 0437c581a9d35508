! Array assignments from scalar dummies (values read through the dummy's
! address): numeric, COMPLEX and LOGICAL targets, an ALLOCATABLE function
! result, a derived-type result with an ALLOCATABLE component passed on,
! and an alternate return chosen by a dummy.
module bags
  implicit none
  type bag
    integer, allocatable :: v(:)
  end type
contains
  function mk(n) result(b)
    integer, intent(in) :: n
    type(bag) :: b
    allocate (b%v(n))
    b%v = n
  end function
  integer function total(b)
    type(bag), intent(in) :: b
    total = sum(b%v)
  end function
  function kept(n) result(r)
    integer, intent(in) :: n
    integer, allocatable :: r(:)
    allocate (r(n))
    r = n
  end function
  subroutine fill(n, z, x, l, d, a, c, r, q, e)
    integer, intent(in) :: n
    complex, intent(in) :: z
    real, intent(in) :: x
    logical, intent(in) :: l
    double precision, intent(in) :: d
    integer, intent(out) :: a(n)
    complex, intent(out) :: c(n)
    real, intent(out) :: r(n)
    logical, intent(out) :: q(:)
    double precision, intent(out) :: e(n)
    a = n
    c = z
    r = x
    q = l
    e = d
    r(n) = r(n) + x * n
  end subroutine
end module

program scalar_dummy_broadcasts
  use bags
  implicit none
  integer :: a(3), j, k
  complex :: c(3)
  real :: r(3)
  logical :: q(3)
  double precision :: e(3)
  call fill(3, (1.5, -2.0), 0.25, .true., 1.0d0 / 3.0d0, a, c, r, q, e)
  print '(3i3)', a
  print '(6f6.2)', c
  print '(3f6.2)', r
  print '(3l2)', q
  print '(3f10.6)', e
  do j = 1, 4
    k = total(mk(j)) + size(kept(j)) * sum(kept(j))
    print '(2i4)', j, k
  end do
  do j = 0, 2
    call choose(j, *10, *20)
    print '(i2, a)', j, ' plain'
    cycle
10  print '(i2, a)', j, ' first'
    cycle
20  print '(i2, a)', j, ' second'
  end do
end program

subroutine choose(k, *, *)
  integer, intent(in) :: k
  return k
end subroutine
