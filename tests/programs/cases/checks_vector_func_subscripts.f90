! Subscript checks (-Hs) in array statements of vector subscripts that are
! expressions holding a function reference, or a function's result: of an
! array, as the target (of INTEGER(2) values; of a CHARACTER scalar), of a
! component chain (a POINTER component against its descriptor's bounds). Each vector element
! out of range is reported; each function is called once.
module vector_function_subscripts_m
  implicit none
  integer :: calls = 0
  type holder
    integer :: m(4,3)
  end type holder
  type described
    integer, pointer :: p(:,:)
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
end module vector_function_subscripts_m

program checks_vector_func_subscripts
  use vector_function_subscripts_m
  implicit none
  integer :: a(4,3), iv(3), b(3), k
  integer(2) :: hv(3)
  character(len=2) :: c(4,2)
  type(holder) :: r
  type(described) :: s
  a = reshape((/ (k, k = 1, 12) /), (/ 4, 3 /))
  r%m = a
  allocate(s%p(0:3,3))
  s%p = a
  iv = (/ 1, 2, 3 /)
  hv = (/ 2_2, 3_2, 4_2 /)
  c = 'ab'
  b = a(iv + f(2), 1)
  print *, b, calls
  a(hv + int(f(1), 2), 2) = 0
  print *, a(:, 2), calls
  c(iv + f(2), 1) = 'zz'
  print *, c, calls
  b = r%m(g(iv + 1), 1)
  print *, b, calls
  b = s%p(iv - f(2), 2)
  print *, b, calls
end program checks_vector_func_subscripts
