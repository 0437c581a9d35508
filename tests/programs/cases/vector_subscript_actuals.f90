! References with vector subscripts as actual arguments (a copy of the
! elements, not given back) and as arguments of intrinsic and elemental
! functions; vectors that are function results; COMPLEX, LOGICAL and
! CHARACTER elements; allocatable arrays and vectors; output items whose
! vectors are expressions.
module vector_actual_procedures
  implicit none
contains
  subroutine explicit_shape(x, n)
    integer, intent(in) :: n
    real :: x(n)
    print '(a, 4f6.1)', 'explicit ', x
    x = -9.0
  end subroutine
  subroutine assumed_shape(x)
    real, intent(in) :: x(:)
    print '(a, i2, 4f6.1)', 'assumed  ', size(x), x
  end subroutine
  subroutine assumed_size(x)
    real :: x(*)
    print '(a, 3f6.1)', 'size *   ', x(1:3)
  end subroutine
  function twice(x) result(r)
    real, intent(in) :: x(:)
    real :: r(size(x))
    r = 2.0 * x
  end function
  function indices() result(r)
    integer :: r(3)
    r = (/ 6, 4, 2 /)
  end function
  elemental function plus1(x) result(r)
    real, intent(in) :: x
    real :: r
    r = x + 1.0
  end function
end module

program vector_subscript_actuals
  use vector_actual_procedures
  implicit none
  real :: a(8), b(3), c(3)
  real, allocatable :: al(:)
  integer, allocatable :: ia(:)
  integer :: idx(3), jdx(3), k, n
  complex :: z(4), zb(3)
  logical :: l(5), lb(3)
  character(len=3) :: s(5), sb(3)

  a = (/ (real(k), k = 1, 8) /)
  idx = (/ 3, 1, 2 /)
  jdx = (/ 3, 2, 1 /)
  n = 3
  allocate(al(8), ia(n))
  al = a * 2.0
  ia = (/ 8, 1, 5 /)

  call explicit_shape(a(idx), 3)
  call assumed_shape(a(ia))
  call assumed_size(a(jdx + 4))
  print '(a, 8f6.1)', 'unchanged', a
  print '(a, 9f5.1)', 'output   ', a(idx + 1), a(indices()), a(idx(jdx))
  c = twice(a(idx))
  b = plus1(a(idx)) + a(indices())
  print '(a, 6f6.1)', 'functions', c, b
  print '(a, 4f7.1)', 'reduction', sum(a(idx)), maxval(a(ia)), minval(al(ia)), &
      dot_product(a(idx), al(jdx))
  print '(a, 2i3, 2l3)', 'count    ', count(a(idx) > 1.5), maxloc(al(ia)), &
      any(a(idx) > 2.5), all(a(ia) > 0.5)
  b = al(ia(n:1:-1))
  al(idx) = 0.0
  print '(a, 3f6.1, 8f6.1)', 'allocated', b, al

  z = (/ (cmplx(k, -k), k = 1, 4) /)
  zb = z(idx)
  z(idx) = z(jdx) * (0.0, 1.0)
  print '(a, 6f5.1, 8f5.1)', 'complex  ', zb, z
  l = (/ .true., .false., .true., .false., .false. /)
  lb = l(idx)
  l(jdx + 2) = lb
  print '(a, 3l2, 5l2)', 'logical  ', lb, l
  s = (/ 'aaa', 'bbb', 'ccc', 'ddd', 'eee' /)
  sb = s(idx)
  s(idx + 1) = sb
  print '(a, 3a4, 5a4)', 'character', sb, s
  sb = s(jdx)(1:2) // 'z'
  print '(a, 3a4)', 'substring', sb
end program
