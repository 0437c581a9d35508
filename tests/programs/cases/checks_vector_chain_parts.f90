! Subscript checks (-Hs) of vector subscripts of component chains in
! array statements: each vector element and the other subscripts are
! compared with the component's bounds (a POINTER or ALLOCATABLE
! component's from its descriptor), the other parts' subscripts too; a
! function reference among the subscripts is evaluated once.
module vector_chain_parts_m
  implicit none
  type holder
    integer :: m(3,4)
  end type holder
  type described
    integer, pointer :: p(:,:)
    integer, allocatable :: q(:,:)
  end type described
  integer :: calls = 0
contains
  integer function f(k)
    integer, intent(in) :: k
    calls = calls + 1
    f = k
  end function f
end module vector_chain_parts_m

program checks_vector_chain_parts
  use vector_chain_parts_m
  implicit none
  type(holder) :: r, t(2)
  type(described) :: s
  integer :: iv(2), jv(2), b(2), k, n
  r%m = reshape((/ (k, k = 1, 12) /), (/ 3, 4 /))
  t(1) = r
  t(2) = r
  allocate(s%p(3,4), s%q(0:2,4))
  s%p = r%m
  s%q = r%m
  iv = (/ 2, 4 /)
  jv = (/ 3, 1 /)
  n = 3
  b = r%m(iv, 1)
  b = r%m(iv, f(2))
  b = s%p(iv, 2)
  b = s%q(iv - 1, 3)
  b = t(n)%m(jv, 1)
  r%m(jv, 1) = 7
  b = r%m(jv, f(3))
  print *, r%m(:, 1)
  print *, s%q(jv - 1, 4) + t(2)%m(jv, 2)
  print *, calls
end program checks_vector_chain_parts
