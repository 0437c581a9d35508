! A function referenced in a bound or a length must be PURE: a module
! function and an external function that are not PURE are refused, alone,
! as a length and inside a larger expression; intrinsics, PURE and ELEMENTAL
! module functions and a PURE interface body are taken.
module spec_purity_m
  implicit none
contains
  integer function f(n)
    integer, intent(in) :: n
    f = n + 1
  end function
  pure integer function g(n)
    integer, intent(in) :: n
    g = n + 1
  end function
  elemental integer function el(n)
    integer, intent(in) :: n
    el = n + 1
  end function
  subroutine s(n)
    integer, intent(in) :: n
    real :: a(f(n)), b(g(n)), c(max(n, 2)), d(el(n) + 1)
    character(len=f(n)) :: t
    real :: q(2 * (g(n) + abs(f(n))))
    print *, size(a), size(b), size(c), len(t), size(d), size(q)
  end subroutine
end module
subroutine x(n)
  integer, intent(in) :: n
  interface
    pure integer function pe(k)
      integer, intent(in) :: k
    end function
  end interface
  integer, external :: e
  real :: a(e(n)), b(pe(n))
  print *, size(a), size(b)
end subroutine
