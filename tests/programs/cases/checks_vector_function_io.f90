! Subscript checks (-Hs) of vector-subscripted component chains in I/O
! lists whose other subscripts are function references or array elements,
! or whose vector is an expression holding one; a POINTER or ALLOCATABLE
! component against its descriptor's bounds. Each vector element out of
! range is reported; each function is called once, also where the
! descriptor of a POINTER part is reached through a function-reference
! subscript (in range: no message).
module vector_function_io_m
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
end module vector_function_io_m

program checks_vector_function_io
  use vector_function_io_m
  implicit none
  integer :: iv(3), idx(2), k
  integer, target :: big(6)
  type(holder) :: r, t(2)
  type(described) :: s, w(3)
  r%m = reshape((/ (k, k = 1, 12) /), (/ 4, 3 /))
  t(1) = r
  t(2) = r
  allocate(s%q(0:3,3))
  big = (/ 5, 6, 7, 8, 9, 10 /)
  s%p => big(2:5)
  do k = 1, 3
    w(k)%p => big(k:k+2)
  end do
  s%q = r%m
  iv = (/ 2, 3, 4 /)
  idx = (/ 1, 2 /)
  print *, r%m(iv + 1, f(1)), calls
  print *, r%m(iv - f(2), idx(2)), calls
  print *, t(f(2))%m(iv + 1, 2), calls
  print *, s%p(iv - f(1) + 2), calls
  print *, s%q(iv, f(2)), calls
  print *, w(f(2))%p(iv - 1), calls
end program checks_vector_function_io
