! Components of derived type whose default initialization is a structure
! constructor, in a module: its users' objects start from those values
! (scalars, arrays of one value and of an array constructor, nested
! constructors), locals at each entry and INTENT(OUT) dummies too.
module mcd_types
  implicit none
  type pair
    integer :: a, b
  end type
  type two
    type(pair) :: p
    real :: r(2)
  end type
  type box
    integer :: n = 1
    type(pair) :: p = pair(2, 3)
    type(pair) :: q(2) = (/ pair(4, 5), pair(6, 7) /)
    type(pair) :: s(3) = pair(8, 9)
    type(two) :: t = two(pair(10, 11), (/ 1.5, 2.5 /))
  end type
end module
program mcd_main
  use mcd_types
  implicit none
  type(box) :: b, c(2)
  print '(3i4)', b%n, b%p
  print '(4i4)', b%q
  print '(6i4)', c(2)%s
  print '(2i4, 2f6.2)', b%t
  b%p = pair(0, 0)
  b%t%r = 0.0
  call reset(b)
  print '(3i4, 2f6.2)', b%n, b%p, b%t%r
  call fresh()
  call fresh()
contains
  subroutine reset(x)
    type(box), intent(out) :: x
    x%n = 12
  end subroutine
  subroutine fresh()
    type(box) :: w
    print '(4i4)', w%q(2), w%s(3)
    w%q(2)%a = -1
    w%s(3) = pair(-2, -3)
  end subroutine
end program
