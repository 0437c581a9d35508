! Functions whose results are assigned to the module or host variables they read
! (an array section, a whole array, a structure, a CHARACTER variable and its
! substring) and a FORALL whose PURE function reads the array it assigns: the
! right side is evaluated in full before anything is stored (gfortran builds
! some of these results in the variable itself: 1 3 6 10 ..., 6 5 4 4 5 6).
module shift_state
  implicit none
  integer, parameter :: n = 8
  real, save :: a(n)
  integer, save :: hits = 0
contains
  function shifted() result(r)
    real :: r(n - 1)
    integer :: i
    do i = 1, n - 1
      r(i) = a(i + 1) + a(i)
    end do
  end function shifted
  real function at(i)
    integer, intent(in) :: i
    at = a(i)
    hits = hits + 1
  end function at
end module shift_state
module st2
  implicit none
  integer, parameter :: n = 6
  type pair
    integer :: a, b
    integer :: v(3)
  end type pair
  type(pair), save :: t
  character(len=10), save :: s
  integer, save :: m(n)
contains
  function swapped() result(r)
    type(pair) :: r
    r%a = t%b
    r%b = t%a
    r%v(1) = t%v(3); r%v(2) = t%a; r%v(3) = t%v(1)
  end function swapped
  function rotl() result(r)
    character(len=10) :: r
    integer :: i
    do i = 1, 10
      r(i:i) = s(mod(i, 10) + 1:mod(i, 10) + 1)
    end do
  end function rotl
  function rev_m() result(r)
    integer :: r(n)
    integer :: i
    do i = 1, n
      r(i) = m(n + 1 - i)
    end do
  end function rev_m
  function rev_d(x) result(r)
    integer, intent(in) :: x(:)
    integer :: r(size(x))
    integer :: i
    do i = 1, size(x)
      r(i) = x(size(x) + 1 - i)
    end do
  end function rev_d
  function prefix(x) result(r)
    integer, intent(in) :: x(:)
    integer :: r(size(x))
    integer :: i
    r(1) = x(1)
    do i = 2, size(x)
      r(i) = r(i - 1) + x(i)
    end do
  end function prefix
  function rot_d(x) result(r)
    character(len=*), intent(in) :: x
    character(len=len(x)) :: r
    integer :: i
    do i = 1, len(x)
      r(i:i) = x(mod(i, len(x)) + 1:mod(i, len(x)) + 1)
    end do
  end function rot_d
end module st2
program result_reads_lhs_state
  use shift_state, only: a, hits, shifted, at, n
  use st2, only: pair, t, s, m, swapped, rotl, rev_m, rev_d, prefix, rot_d
  implicit none
  integer :: i, h(6)
  real :: b(n)
  character(len=8) :: w
  a = (/ (real(i), i = 1, n) /)
  a(2:n) = shifted()
  print '(8f6.1)', a
  a = (/ (real(i), i = 1, n) /)
  do i = 2, n
    a(i) = at(i - 1) * 2
  end do
  print '(8f6.1)', a, real(hits)
  a = (/ (real(i), i = 1, n) /)
  a(n:2:-1) = (/ (at(i), i = 1, n - 1) /)
  print '(8f6.1)', a
  a = (/ (real(i), i = 1, n) /)
  b = a
  forall (i = 2:n) a(i) = at_pure(i - 1) + b(i)
  print '(8f6.1)', a
  t = pair(1, 2, (/ 7, 8, 9 /))
  t = swapped()
  print '(5i4)', t
  s = 'abcdefghij'
  s = rotl()
  print '(a)', s
  s = 'abcdefghij'
  s(3:) = rotl()
  print '(a)', s
  m = (/ (i, i = 1, 6) /)
  m = rev_m()
  print '(6i4)', m
  m = (/ (i, i = 1, 6) /)
  m = rev_d(m)
  print '(6i4)', m
  m = (/ (i, i = 1, 6) /)
  m(2:) = rev_d(m(:5))
  print '(6i4)', m
  m = (/ (i, i = 1, 6) /)
  m(2:) = prefix(m(:5))
  print '(6i4)', m
  w = 'rotating'
  w = rot_d(w)
  print '(a)', w
  w = 'rotating'
  w(2:) = rot_d(w(:7))
  print '(a)', w
  h = (/ (i, i = 1, 6) /)
  h = inner()
  print '(6i4)', h
contains
  pure real function at_pure(i)
    integer, intent(in) :: i
    at_pure = a(i)
  end function at_pure
  function inner() result(r)
    integer :: r(6)
    integer :: k
    do k = 1, 6
      r(k) = h(7 - k) * 10 + h(k)
    end do
  end function inner
end program result_reads_lhs_state
