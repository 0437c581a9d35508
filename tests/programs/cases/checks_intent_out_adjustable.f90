! Undefined-value checks (-Hu) of INTENT(OUT) explicit-shape dummies whose
! bounds are read at entry (of assumed length and of derived type too): at
! each entry the elements the bounds give, from the actual element on,
! become undefined, so those the procedure leaves unset are reported where
! they are read; the actual's elements past the dummy's and a dummy of
! zero size are silent.
subroutine so(m, n, a, b)
  implicit none
  integer, intent(in) :: m, n
  real, intent(out) :: a(m:n, 2)
  character(len=*), intent(out) :: b(n-m+1)
  integer :: k
  a(m, 1) = 1.0
  b(1) = 'x'
  if (a(n, 2) > 0.0) k = 1
end subroutine so

subroutine st(n, a)
  implicit none
  type pt
    sequence
    real :: x
    integer :: k
  end type pt
  integer, intent(in) :: n
  type(pt), intent(out) :: a(2, n)
  a(2, n)%k = 3
end subroutine st

subroutine sz(n, a)
  implicit none
  integer, intent(in) :: n
  integer, intent(out) :: a(2*n)
  print *, 'sz', n
end subroutine sz

program checks_intent_out_adjustable
  implicit none
  type pt
    sequence
    real :: x
    integer :: k
  end type pt
  type(pt) :: w(2, 3)
  real :: x(3, 2)
  character(len=3) :: c(4)
  integer :: k(5), j
  x = 5.0
  c = 'abc'
  call so(2, 4, x, c)
  print *, x(1, 1), c(1), c(4)
  if (x(2, 1) > 0.0) j = 1
  if (c(3) == 'abc') j = 2
  k = 9
  call sz(0, k)
  call sz(-1, k)
  call sz(1, k(2))
  print *, k(1), k(4), k(5)
  if (k(3) == 9) j = 3
  w = pt(6.0, 6)
  call st(2, w)
  print *, w(2, 2)%k, w(1, 3)%k
  if (w(2, 2)%x > 0.0) j = 5
end program checks_intent_out_adjustable
