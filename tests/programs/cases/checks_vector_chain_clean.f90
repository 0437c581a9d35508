! Vector subscripts of component chains in range under -Hs: plain, POINTER
! and ALLOCATABLE components, as the target, with a function reference or
! array element among the other subscripts (each evaluated once), with
! the other parts subscripted, in a DO loop; no message, the same values
! as without the checks.
module vector_chain_clean_m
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
end module vector_chain_clean_m

program checks_vector_chain_clean
  use vector_chain_clean_m
  implicit none
  type(holder) :: r, t(2)
  type(described) :: s
  integer :: iv(2), b(2), c(3), k, n
  integer(2) :: hv(3)
  r%m = reshape((/ (k, k = 1, 12) /), (/ 3, 4 /))
  t(1) = r
  t(2)%m = 10 * r%m
  allocate(s%p(3,4), s%q(0:2,-1:2))
  s%p = r%m
  s%q = -r%m
  iv = (/ 3, 1 /)
  hv = (/ 2_2, 3_2, 1_2 /)
  n = 2
  b = r%m(iv, 1)
  print *, b
  b = r%m(2, iv + 1)
  print *, b
  b = r%m(iv, f(4)) + s%p(iv, iv(1))
  print *, b
  c = s%q(hv - 1, 2)
  print *, c
  c = t(n)%m(hv, f(2))
  print *, c
  s%p(iv, 4) = t(1)%m(iv, 4) * 2
  print *, s%p(:, 4)
  do k = 1, 4
    b = s%q(iv - 1, k - 2)
    print *, b
  end do
  r%m(hv, n) = 0
  print *, r%m(:, 2), calls
end program checks_vector_chain_clean
