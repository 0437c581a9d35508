! Array constructors with array items whose size only their evaluation
! gives: operations on PACK results, user functions' POINTER and
! ALLOCATABLE results (REAL, INTEGER, LOGICAL, CHARACTER, derived,
! rank 2, no elements), operations on them (COMPLEX ones too), PACK
! operations in nested implied DOs, such items as actual arguments and
! output items, and LEN of constructors (of constant and run-time length).
module evaluated_items_m
  implicit none
  real, target :: pool(10)
  type pt
    integer :: x
    real :: y
  end type
  character(len=3), parameter :: letters(4) = (/ 'aa!', 'bb!', 'cc!', 'dd!' /)
contains
  function ramp(m) result(r)
    integer, intent(in) :: m
    real, allocatable :: r(:)
    integer :: i
    allocate(r(max(m, 0)))
    r = (/ (10.0 * i, i = 1, m) /)
  end function
  function odd(m) result(r)
    integer, intent(in) :: m
    integer, allocatable :: r(:)
    integer :: i
    allocate(r(m))
    r = (/ (2 * i - 1, i = 1, m) /)
  end function
  function flags(m) result(r)
    integer, intent(in) :: m
    logical, allocatable :: r(:)
    integer :: i
    allocate(r(m))
    r = (/ (mod(i, 2) == 0, i = 1, m) /)
  end function
  function words(m) result(r)
    integer, intent(in) :: m
    character(len=3), allocatable :: r(:)
    allocate(r(m))
    r = letters(1:m)
  end function
  function pts(m) result(r)
    integer, intent(in) :: m
    type(pt), allocatable :: r(:)
    integer :: i
    allocate(r(m))
    do i = 1, m
      r(i) = pt(i, 0.5 * i)
    end do
  end function
  function grid(m) result(r)
    integer, intent(in) :: m
    integer, allocatable :: r(:,:)
    integer :: i, j
    allocate(r(m, 2))
    r = reshape((/ ((10 * i + j, i = 1, m), j = 1, 2) /), (/ m, 2 /))
  end function
  function every_other(m) result(r)
    integer, intent(in) :: m
    real, pointer :: r(:)
    r => pool(1:2*m:2)
  end function
  subroutine show(x)
    real, intent(in) :: x(:)
    print '(a, i3, 10f7.1)', 'show', size(x), x
  end subroutine
end module

program constructor_evaluated_items
  use evaluated_items_m
  implicit none
  real :: a(6), b(5), v(12)
  integer :: k(10), n, m, i, j
  complex :: c(6)
  logical :: l(6)
  character(len=3) :: w(6)
  character(len=5) :: s
  character(len=4) :: t(6)
  type(pt) :: p(5)
  a = (/ 1.5, -2.0, 3.0, 0.0, -0.5, 4.0 /)
  b = (/ 1.0, 2.0, 3.0, 4.0, 5.0 /)
  pool = (/ (real(i), i = 1, 10) /)
  c = (1.0, 2.0)
  n = 2
  m = 3
  v = 0.0
  v(1:4) = (/ pack(a, a > 0.0) * 2.0, 0.0 /)
  print '(12f6.1)', v
  v = 0.0
  v(1:n+m) = (/ b(1:n), ramp(m) /)
  print '(12f6.1)', v
  v = 0.0
  v(1:2*m+1) = (/ ramp(m) * 2.0 + 1.0, -1.0, ramp(m) - b(1:m) /)
  print '(12f6.1)', v
  v = 0.0
  v(1:n+3) = (/ every_other(m) * 10.0, b(1:n) /)
  print '(12f6.1)', v
  v = 0.0
  v(1:2) = (/ ramp(0), 7.0, pack(a, a > 9.0) * 2.0, ramp(0) * 2.0, 8.0 /)
  print '(12f6.1)', v
  v = 0.0
  v(1:8) = (/ ((pack(a, a > real(j)) * real(i), j = 1, 2), i = 1, 2) /)
  print '(12f6.1)', v
  print '(i3)', size((/ ramp(m), ramp(n), ramp(0) /))
  print '(12f6.1)', (/ ((pack(a, a > real(j)) * real(i), j = i, 4), i = 1, 3), -1.0 /)
  print '(i3)', size((/ ((pack(a, a > real(4 * j)) + real(i), j = 1, 2), i = 1, n) /))
  print '(12f6.1)', (/ (abs(pack(a, a < real(1 - i))), i = 1, 3) /)
  k = 0
  k(1:m+7) = (/ odd(m), 0, grid(2), -1 /)
  print '(10i4)', k
  c = (/ ramp(m) * (0.5, -1.0), (9.0, 9.0), ramp(0) * (1.0, 1.0), (0.0, 1.0) * b(1:n) /)
  print '(12f6.1)', c
  l = .true.
  l(1:5) = (/ flags(m), .false., flags(1) /)
  print '(6l2)', l
  w = '---'
  w(1:5) = (/ 'xyz', words(m), 'uvw' /)
  print '(6(a, 1x))', w
  t = '----'
  t(1:5) = (/ words(m) // 'x', 'abcd', words(1) // 'y' /)
  print '(6(a, 1x))', t
  p = pt(0, 0.0)
  p(1:4) = (/ pts(m), pt(9, 9.0), pts(0) /)
  print '(5(i3, f5.1))', p
  call show((/ ramp(m), pack(a, a < 0.0) * 2.0 /))
  print '(10f6.1)', (/ ramp(n) / 10.0, pack(a, a > 2.0) /), 5.0
  s = 'hello'
  print '(4i3)', len((/ s, s /)), len((/ 'ab', 'cd' /)), len((/ s(1:n), s(3:4) /)), len((/ s(2:n+2), s(1:m) /))
end program
