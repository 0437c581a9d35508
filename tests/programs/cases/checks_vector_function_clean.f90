! Vector subscripts holding function references in range under -Hs:
! expressions of a function reference and functions' results as vectors
! of arrays and component chains (POINTER and ALLOCATABLE components too),
! as the target (of a CHARACTER scalar too), in a DO loop, a WHERE, an
! array constructor and a FORALL, and chains of I/O lists with
! function-reference subscripts; no message, the values as without the
! checks, each function called once.
module vector_function_clean_m
  implicit none
  integer :: calls = 0
  type holder
    integer :: m(4,3)
  end type holder
  type described
    integer, pointer :: p(:)
    integer, allocatable :: q(:,:)
  end type described
contains
  integer function f(k)
    integer, intent(in) :: k
    calls = calls + 1
    f = k
  end function f
  function g(v)
    integer, intent(in) :: v(:)
    integer :: g(size(v))
    calls = calls + 1
    g = v + 1
  end function g
  pure integer function h(k)
    integer, intent(in) :: k
    h = k
  end function h
end module vector_function_clean_m

program checks_vector_function_clean
  use vector_function_clean_m
  implicit none
  integer :: a(4,3), iv(3), jv(2), b(3), c(3,3), k, n
  integer(2) :: hv(3)
  character(len=2) :: w(4)
  type(holder) :: r, t(2)
  type(described) :: s
  a = reshape((/ (k, k = 1, 12) /), (/ 4, 3 /))
  r%m = a
  t(1) = r
  t(2)%m = 10 * a
  allocate(s%p(0:4), s%q(0:3,3))
  s%p = (/ (k * k, k = 0, 4) /)
  s%q = -a
  iv = (/ 3, 1, 2 /)
  jv = (/ 2, 3 /)
  hv = (/ 1_2, 3_2, 2_2 /)
  n = 3
  b = a(iv + f(1), 2)
  print *, b
  a(iv + f(0), 3) = 0
  print *, a(:, 3)
  w = 'ab'
  w(iv + f(1)) = 'zz'
  print *, w
  b = a(hv + int(f(1), 2), 1) + a(2, g(iv) - 1)
  print *, b
  b = r%m(g(iv), 1)
  print *, b
  b = t(f(2))%m(iv, f(3)) + s%p(iv + f(1))
  print *, b
  b(1:2) = s%q(g(jv - 1), jv(1))
  print *, b
  do k = 0, 1
    b = r%m(iv + f(k), k + 1)
    print *, b
  end do
  where (r%m(iv + f(1), 1) > 2) b = 0
  print *, b
  b = (/ a(iv + f(1), 1) /)
  print *, b
  forall (k = 1:3) c(:, k) = r%m(iv + h(1), k)
  print *, c
  print *, r%m(iv, f(2)), t(n - 1)%m(iv - f(0), 2)
  print *, s%p(g(iv) - f(1)), s%q(iv, f(3))
  print *, calls
end program checks_vector_function_clean
